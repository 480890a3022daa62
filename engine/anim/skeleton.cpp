/*
 * Poses part objects from shared skeleton data. setData builds the missing objects and bind turns
 * each part index into a handle; from then on update moves the clock, and apply samples the data
 * at that time and writes the result to the objects. parts_ and pose_ are both indexed like
 * data_->parts(), and anim_ points into data_, so these have to change together.
 */
#include "engine/anim/skeleton.h"

#include <cmath>

#include "engine/anim/part_picture.h"
#include "engine/core/log.h"

namespace eng {

bool SkeletonAnimation::load(const std::string& dataFile) {
    auto data = SkeletonData::load(dataFile);
    if (!data) {
        // Nothing could be read: whatever was playing stops and the parts show their rest pose.
        anim_ = nullptr;
        current_.clear();
        time_ = 0;
        // data_ from an earlier load is still in place, so with anim_ null this samples its rest
        // pose; with no data yet it does nothing.
        apply();
        return false;
    }
    setData(data);
    // Data whose animations were broken is still installed and stands in its rest pose; the caller
    // learns of it only through the false returned here.
    return data->error().empty();
}

void SkeletonAnimation::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // anim_ points into the old data, which the assignment above may just have freed, so it must
    // be cleared before anything samples again.
    anim_ = nullptr;
    current_.clear();
    time_ = 0;
    parts_.clear();
    if (!data_) return;
    build(object(), *data_);
    bind();
    // setAnimation ends in apply, so a known default poses the parts in its first frame without
    // showing the rest pose first.
    if (!data_->defaultAnimation().empty())
        setAnimation(data_->defaultAnimation());
    else
        apply();
}

void SkeletonAnimation::build(Object& root, const SkeletonData& data) {
    const auto& parts = data.parts();
    std::vector<Object*> made(parts.size(), nullptr);
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartData& p = parts[i];
        // Parents come before their children in the list, so the parent's slot in `made` has been
        // filled by the time a child asks for it.
        Object* parent = p.parent < 0 ? &root : made[static_cast<size_t>(p.parent)];
        if (!parent) continue;
        // An existing object keeps its own transform and picture, but it still goes into `made` so
        // that its missing children are built under it.
        if (Object* existing = parent->find(p.name)) {
            made[i] = existing;
            continue;
        }
        Object* o = root.engine().create(p.name, parent);
        o->setLocalPosition({p.rest.position.x, p.rest.position.y, 0});
        o->setLocalRotation(p.rest.rotation);
        o->setLocalScale({p.rest.scale.x, p.rest.scale.y, 1});
        o->setActive(p.rest.visible);
        if (!p.picture.empty()) {
            // The picture is drawn about its centre; shifting it puts the pivot on the part's
            // origin, which is the point the part turns and scales about.
            Object* pic = root.engine().create(".pic", o);
            // With size (1, 0.6) and pivot (0.95, 0.5) the shift is (-0.45, 0): the picture's
            // centre sits 0.45 left of the point the part turns about.
            pic->setLocalPosition(
                {(0.5f - p.pivot.x) * p.size.x, (0.5f - p.pivot.y) * p.size.y, 0});
            assignPicture(*pic, p);
        }
        made[i] = o;
    }
}

void SkeletonAnimation::bind() {
    // A part that is not found keeps an empty handle in its slot, so the indexes after it still
    // match the pose.
    parts_.assign(data_->parts().size(), Handle{});
    for (size_t i = 0; i < parts_.size(); ++i) {
        std::string path = data_->partPath(static_cast<int>(i));
        if (Object* o = object().find(path))
            parts_[i] = o->handle();
        else
            Log::error("SkeletonAnimation on '" + object().path() + "': no part object '" + path +
                       "' for " + data_->source());
    }
}

Object* SkeletonAnimation::part(const std::string& name) const {
    if (!data_) return nullptr;
    int i = data_->findPart(name);
    if (i < 0 || static_cast<size_t>(i) >= parts_.size()) return nullptr;
    Object* o = object().engine().resolve(parts_[static_cast<size_t>(i)]);
    return o && !o->destroyPending() ? o : nullptr;
}

void SkeletonAnimation::setAnimation(const std::string& name) {
    const AnimationData* next = data_ ? data_->findAnimation(name) : nullptr;
    if (!next) {
        std::string line = "SkeletonAnimation on '" + object().path() + "': no animation '" + name +
                           "'" + (data_ ? " in " + data_->source() : " (no skeleton data)");
        if (!current_.empty()) line += "; keeps playing '" + current_ + "'";
        Log::error(line);
        return;
    }
    // Naming the animation that is already playing restarts it.
    anim_ = next;
    current_ = name;
    time_ = 0;
    apply();
}

bool SkeletonAnimation::looping() const {
    // Both sides must agree: the component's switch and the animation's own setting can each stop
    // the loop.
    return loop && anim_ && anim_->loops;
}

bool SkeletonAnimation::finished() const {
    return anim_ && !looping() && time_ >= anim_->length;
}

void SkeletonAnimation::update() {
    if (!anim_) return;
    if (finished()) return;  // the last frame is already shown
    time_ += object().engine().deltaTime();
    float length = anim_->length;
    if (time_ >= length) {
        float from = anim_->loopStart;
        // With length 2 and loopStart 0.5, a time of 2.3 becomes 0.5 + fmod(1.8, 1.5) = 0.8, so
        // the overshoot is kept. When loopStart equals the length there is no span to wrap in and
        // fmod would divide by zero, so the time stays at the end instead.
        if (looping() && length > from)
            time_ = from + std::fmod(time_ - from, length - from);
        else
            time_ = length;
    }
    apply();
}

void SkeletonAnimation::apply() {
    if (!data_) return;
    data_->sample(anim_, time_, pose_);
    Engine& e = object().engine();
    for (size_t i = 0; i < parts_.size() && i < pose_.size(); ++i) {
        Object* o = e.resolve(parts_[i]);
        if (!o || o->destroyPending()) continue;
        const PartPose& p = pose_[i];
        // Only real changes are written: the transform version is what physics and drawing
        // use to notice that something moved.
        Vec3 pos = o->localPosition();
        // The pose is flat, so z is left out of the comparison and written back as it was.
        if (pos.x != p.position.x || pos.y != p.position.y)
            o->setLocalPosition({p.position.x, p.position.y, pos.z});
        if (o->localRotation() != p.rotation) o->setLocalRotation(p.rotation);
        Vec3 s = o->localScale();
        if (s.x != p.scale.x || s.y != p.scale.y) o->setLocalScale({p.scale.x, p.scale.y, s.z});
        if (o->activeSelf() != p.visible) o->setActive(p.visible);
    }
}

}  // namespace eng
