/*
 * Groups pictures under short names, the part after the last slash, and looks them up by those. An
 * atlas is filled from a list, from a folder under art or one picture at a time; the first two go
 * through Picture::load and so share its cache. Pictures that fail to load are left out.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace eng {
namespace {
std::string leafName(const std::string& path) {
    size_t slash = path.rfind('/');
    // "ui/start" gives "start"; a name without a slash stays whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, const std::vector<std::string>& pictures)
    : name_(std::move(name)) {
    // Names with the same last part share a key, so of "a/x" and "b/x" the later one stays.
    for (const std::string& p : pictures)
        if (PicturePtr pic = Picture::load(p)) pictures_[leafName(p)] = std::move(pic);
}

SpriteAtlas SpriteAtlas::fromFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    SpriteAtlas atlas(leafName(folder));
    fs::path dir = fs::path(Picture::dataDir()) / "art" / folder;
    // With an error code, a folder that cannot be opened gives an empty atlas and a log line
    // instead of an exception.
    std::error_code ec;
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".svg" || ext == ".png"))
            stems.push_back(entry.path().stem().string());
    }
    if (ec) Log::error("Sprite atlas folder " + dir.string() + " cannot be read: " + ec.message());
    // Directory order differs between machines; load in name order so runs repeat.
    std::sort(stems.begin(), stems.end());
    // A folder with both bee.svg and bee.png lists "bee" twice; unique removes only neighbours, so
    // it needs the sort.
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    for (const std::string& stem : stems)
        if (PicturePtr pic = Picture::load(folder + "/" + stem)) atlas.pictures_[stem] = pic;
    return atlas;
}

void SpriteAtlas::add(PicturePtr picture) {
    if (picture) pictures_[leafName(picture->name())] = std::move(picture);
}

PicturePtr SpriteAtlas::get(const std::string& name) const {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    Log::error("Sprite atlas " + name_ + " has no picture '" + name + "'");
    return nullptr;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, p] : pictures_) out.push_back(n);
    return out;
}

}  // namespace eng
