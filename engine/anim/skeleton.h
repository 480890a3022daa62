#pragma once
// Skeletal animation: a component that poses the part objects under its own object from
// skeleton data (engine/anim/skeleton_data.h). Each frame's update advances the current
// animation by the engine's frame time, so headless runs pose the same way every time.
//
// Parts are kept as weak handles: a part destroyed by someone else is simply no longer posed.
// A part object carries its pose; its picture sits on a child object named ".pic", shifted so
// that the part turns and scales about its pivot.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"

namespace eng {

class SkeletonAnimation : public Component {
  public:
    /// When false the current animation stops on its last frame and stays there.
    bool loop = true;

    /// Reads `dataFile` (under the data folder), builds the parts that are missing, shows the
    /// rest pose and plays the data's default animation; false (and an error line) on a problem.
    bool load(const std::string& dataFile);
    /// Uses data already read; builds the missing parts and plays the default animation.
    void setData(std::shared_ptr<const SkeletonData> data);
    /// Creates the part objects of `data` under `root` at their rest pose (existing ones are kept).
    static void build(Object& root, const SkeletonData& data);

    /// Starts the animation `name` from time 0; an unknown name keeps the current one.
    void setAnimation(const std::string& name);
    /// The name of the current animation (empty when none plays).
    const std::string& current() const { return current_; }
    /// Seconds into the current animation.
    float time() const { return time_; }
    /// True once a non-looping animation has reached its last frame.
    bool finished() const;
    /// The data in use, or null.
    const SkeletonData* data() const { return data_.get(); }
    /// The live object of the part named `name`, or null.
    Object* part(const std::string& name) const;

    /// Advances the current animation by the frame time and poses the parts.
    void update() override;

  private:
    void bind();
    void apply();
    bool looping() const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Handle> parts_;  // by part index
    const AnimationData* anim_ = nullptr;
    std::string current_;
    float time_ = 0;
    std::vector<PartPose> pose_;
};

}  // namespace eng
