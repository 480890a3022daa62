#pragma once
// Skeleton data: the parts of a character and its named animations, read from JSON under the
// data folder (anim/NAME.json).
//
// A file looks like
//   { "parts": [ { "name": "body", "picture": "dog_body", "size": [1, 0.6] },
//                { "name": "tail", "parent": "body", "picture": "dog_tail",
//                  "pivot": [0.95, 0.5], "position": [-0.45, 0.1], "rotation": -30 } ],
//     "defaultAnimation": "idle",
//     "animations": { "idle": { "tracks": { "tail": [ { "time": 0, "rotation": 0 },
//                                                     { "time": 0.5, "rotation": 20 } ] } } } }
//
// Parts: `name` (unique, no '/', not starting with '.'), `parent` (an earlier part, or "root" /
// absent for the object carrying the animation), `picture`, `size` in world units, `pivot` as a
// fraction of the size (0.5, 0.5 is the centre), and the rest pose `position`, `rotation`
// (degrees), `scale` (a number or [x, y]), `visible` and the sorting `order`.
//
// Keyframes are relative to the rest pose, so an animation reads as "what moves": `position` is
// added to the rest position, `rotation` to the rest rotation, `scale` multiplies the rest scale
// and `visible` replaces the rest visibility. Each channel interpolates linearly between the keys
// that set it (rotation the short way round) and holds its first and last key outside them;
// `visible` switches at its keys and keeps the rest visibility before the first one.
//
// An animation's length is its last key time. `loopStart` (default 0) is where a looping
// animation wraps back to, so "a flinch, then a crying loop" is one animation; `"loop": false`
// makes an animation play once and hold its last frame however the player is set.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct PartPose {
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    bool visible = true;
    bool operator==(const PartPose&) const = default;
};

struct PartData {
    std::string name;
    int parent = -1;  // index of an earlier part; -1 = the object carrying the animation
    std::string picture;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    PartPose rest;
    int order = 0;
};

template <class T>
struct Key {
    float time = 0;
    T value{};
};

/// The keys of one part in one animation, split by channel.
struct Track {
    int part = -1;
    std::vector<Key<Vec2>> position;
    std::vector<Key<float>> rotation;
    std::vector<Key<Vec2>> scale;
    std::vector<Key<bool>> visible;
};

struct AnimationData {
    std::string name;
    std::vector<Track> tracks;
    float length = 0;
    float loopStart = 0;
    bool loops = true;
};

class SkeletonData {
  public:
    /// Reads `text`; `source` names the file in error lines. Null when no skeleton could be read;
    /// when only the animations are broken the parts are kept and `error()` says what is wrong.
    static std::shared_ptr<const SkeletonData> parse(const std::string& text,
                                                     const std::string& source);
    /// Reads a data file (relative paths are under the data folder); cached by path when the
    /// file is free of errors. Null (and an error line) when no skeleton could be read.
    static std::shared_ptr<const SkeletonData> load(const std::string& file);
    /// Forgets every cached file.
    static void clearCache();
    /// `file` under the data folder ($BUZZ_DATA when set, else the build's data folder);
    /// absolute paths are kept.
    static std::string resolvePath(const std::string& file);

    /// The file the data was read from, as named in error lines.
    const std::string& source() const { return source_; }
    /// Empty when the file was read without a problem.
    const std::string& error() const { return error_; }
    /// Every part, parents before their children.
    const std::vector<PartData>& parts() const { return parts_; }
    /// The animations by name.
    const std::map<std::string, AnimationData>& animations() const { return animations_; }
    /// The animation played once the data is in use (empty = the rest pose).
    const std::string& defaultAnimation() const { return defaultAnimation_; }

    /// The index of the part named `name`, or -1.
    int findPart(const std::string& name) const;
    /// The animation named `name`, or null.
    const AnimationData* findAnimation(const std::string& name) const;
    /// The path of names from the carrying object down to part `index` ("body/head/ear").
    std::string partPath(int index) const;
    /// The rest pose of every part, by part index.
    std::vector<PartPose> restPose() const;
    /// The pose of every part at `time` seconds into `anim` (null = rest pose), by part index.
    void sample(const AnimationData* anim, float time, std::vector<PartPose>& out) const;

  private:
    friend class SkeletonReader;
    std::string source_;
    std::string error_;
    std::vector<PartData> parts_;
    std::map<std::string, AnimationData> animations_;
    std::string defaultAnimation_;
};

/// The pose of one part at `time` given its rest pose and its track.
PartPose sampleTrack(const Track& track, const PartPose& rest, float time);
/// The signed difference `to - from` in degrees, folded into [-180, 180).
float shortestAngle(float from, float to);

}  // namespace eng
