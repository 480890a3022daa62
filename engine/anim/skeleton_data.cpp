/*
 * Keeps loaded skeletons and works out poses from them. load turns a name into a path, answers
 * from a cache keyed by that path, and otherwise reads and parses the file. sample starts from the
 * rest pose of all parts and lets sampleTrack lay each track's channels over it. The data is
 * handed out as shared and const, so several characters can play from one copy.
 */
#include "engine/anim/skeleton_data.h"

#include "engine/core/files.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/picture.h"

namespace eng {
namespace {

// A local static exists by the first call, even when that call comes from another static's
// initialiser.
std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

// The keys around `time`: the last one at or before it and the first one after it.
template <class T>
std::pair<const Key<T>*, const Key<T>*> around(const std::vector<Key<T>>& keys, float time) {
    // Needs keys sorted by time. A key exactly at `time` counts as the one before: with keys at 0
    // and 0.5, time 0.5 gives the second key and null.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key<T>& k) { return t < k.time; });
    const Key<T>* after = next == keys.end() ? nullptr : &*next;
    const Key<T>* before = next == keys.begin() ? nullptr : &*(next - 1);
    return {before, after};
}

float fraction(float time, float from, float to) {
    // Two keys at the same time would divide by zero; the later one wins instead.
    return to > from ? std::clamp((time - from) / (to - from), 0.0f, 1.0f) : 1.0f;
}

// `keys` must not be empty. Then at most one neighbour is null, and a time outside the keys takes
// the value of the nearest one.
Vec2 lerpKeys(const std::vector<Key<Vec2>>& keys, float time) {
    auto [a, b] = around(keys, time);
    if (!a) return b->value;
    if (!b) return a->value;
    float u = fraction(time, a->time, b->time);
    return a->value + (b->value - a->value) * u;
}

float angleKeys(const std::vector<Key<float>>& keys, float time) {
    auto [a, b] = around(keys, time);
    if (!a) return b->value;
    if (!b) return a->value;
    float u = fraction(time, a->time, b->time);
    // From 350 to 10 the step is +20, so halfway is 360 and not 180. The result may leave the 0 to
    // 360 range.
    return a->value + shortestAngle(a->value, b->value) * u;
}

}  // namespace

float shortestAngle(float from, float to) {
    float d = to - from;
    // floor also folds negative differences: 350 to 10 gives -340 + 360 = 20, and 10 to 350 gives
    // 340 - 360 = -20. An exact half turn comes out as -180.
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

PartPose sampleTrack(const Track& track, const PartPose& rest, float time) {
    PartPose pose = rest;
    if (!track.position.empty()) pose.position = rest.position + lerpKeys(track.position, time);
    // With a rest rotation of -30 and keys 0 at 0 s and 20 at 0.5 s, time 0.25 gives -30 + 10 =
    // -20.
    if (!track.rotation.empty()) pose.rotation = rest.rotation + angleKeys(track.rotation, time);
    if (!track.scale.empty()) {
        Vec2 s = lerpKeys(track.scale, time);
        pose.scale = {rest.scale.x * s.x, rest.scale.y * s.y};
    }
    if (!track.visible.empty()) {
        // A switch, not a blend: before its first key the part keeps its rest visibility, so a
        // tear hidden at rest stays hidden until the key that shows it.
        auto [a, b] = around(track.visible, time);
        (void)b;
        if (a) pose.visible = a->value;
    }
    return pose;
}

std::string SkeletonData::resolvePath(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    return dataDir() + "/" + file;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& file) {
    std::string path = resolvePath(file);
    auto& c = cache();
    // The key is the resolved path, so a relative name and its full path share one entry.
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::optional<std::string> text = readFile(path);
    if (!text) {
        Log::error(path + ": cannot open the skeleton file");
        return nullptr;
    }
    auto data = parse(*text, path);
    // Files with errors are read again next time, so the error line shows up with every use.
    if (data && data->error().empty()) c[path] = data;
    return data;
}

void SkeletonData::clearCache() {
    // Characters that hold the data keep it alive through their own pointers; only the next load
    // reads the file again.
    cache().clear();
}

// The reader also calls this while the list is still growing, and then it finds earlier parts
// only.
int SkeletonData::findPart(const std::string& name) const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

std::string SkeletonData::partPath(int index) const {
    std::string path;
    // Walks up from the part and puts each parent's name in front. It ends because a parent's
    // index is lower than its child's; a negative index gives an empty path.
    for (int i = index; i >= 0; i = parts_[static_cast<size_t>(i)].parent)
        path = path.empty() ? parts_[static_cast<size_t>(i)].name
                            : parts_[static_cast<size_t>(i)].name + "/" + path;
    return path;
}

std::vector<PartPose> SkeletonData::restPose() const {
    std::vector<PartPose> pose;
    pose.reserve(parts_.size());
    for (const auto& p : parts_) pose.push_back(p.rest);
    return pose;
}

void SkeletonData::sample(const AnimationData* anim, float time, std::vector<PartPose>& out) const {
    out.resize(parts_.size());
    // Everything is reset first, so a part moved by the last animation returns to rest when the
    // new one has no track for it.
    for (size_t i = 0; i < parts_.size(); ++i) out[i] = parts_[i].rest;
    if (!anim) return;
    for (const Track& t : anim->tracks) {
        auto i = static_cast<size_t>(t.part);
        out[i] = sampleTrack(t, parts_[i].rest, time);
    }
}

}  // namespace eng
