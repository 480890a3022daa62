#pragma once
// A named set of pictures, looked up by picture name (the file name without its folder).
#include <map>
#include <string>
#include <vector>

#include "engine/render/picture.h"

namespace eng {

class SpriteAtlas {
  public:
    /// An empty atlas.
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
    /// An atlas of the art files `pictures` (paths under the data folder's art, "bees/bee1").
    SpriteAtlas(std::string name, const std::vector<std::string>& pictures);
    /// An atlas of every SVG and PNG in the data folder's art/`folder`, named after the folder.
    static SpriteAtlas fromFolder(const std::string& folder);

    /// The atlas's name.
    const std::string& name() const { return name_; }
    /// Adds or replaces a picture under its own name.
    void add(PicturePtr picture);
    /// The picture named `name`, or null (with an error line).
    PicturePtr get(const std::string& name) const;
    /// True when the atlas holds a picture named `name`.
    bool contains(const std::string& name) const { return pictures_.count(name) > 0; }
    /// How many pictures it holds.
    size_t size() const { return pictures_.size(); }
    /// Picture names in sorted order.
    std::vector<std::string> names() const;

  private:
    std::string name_;
    std::map<std::string, PicturePtr> pictures_;
};

}  // namespace eng
