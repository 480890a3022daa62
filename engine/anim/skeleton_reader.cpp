// The strict reader of skeleton files. Every problem stops the read with one error line that
// names the file, where in it the problem sits and what is wrong, so a typo in hand-written data
// shows up at once instead of as a part that silently never moves.
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"

namespace eng {

using nlohmann::json;

// Turns JSON text into SkeletonData in two stages that fail differently: a problem in the parts
// yields null, while a problem in the animations keeps the parts and records the error. The
// helpers check one value each and throw Failure through fail, which unwinds from any depth to
// read, where it is logged. The `where` strings grow on the way down, so the message can name the
// exact spot. SkeletonData names this class as a friend, which lets it fill the private fields.
class SkeletonReader {
  public:
    explicit SkeletonReader(std::string source) : source_(std::move(source)) {}

    std::shared_ptr<const SkeletonData> read(const std::string& content) {
        json doc;
        try {
            // Syntax errors come from the library as its own exception type, so they are turned
            // into the usual error line here, before any field is looked at.
            doc = json::parse(content);
        } catch (const json::parse_error& e) {
            report(std::string("not valid JSON (") + e.what() + ")");
            return nullptr;
        }
        auto data = std::make_shared<SkeletonData>();
        data->source_ = source_;
        try {
            if (!doc.is_object()) fail("", "the file must hold one JSON object");
            allowOnly(doc, "", {"parts", "animations", "defaultAnimation"});
            if (!doc.contains("parts")) fail("", "missing 'parts'");
            // Parts must be read before animations, because tracks name their parts and are
            // resolved against this list.
            readParts(doc["parts"], *data);
        } catch (const Failure& f) {
            report(f.text);
            return nullptr;
        }
        // The parts stand on their own: with broken animations the character still shows its
        // rest pose, and every animation is dropped so nothing half-read ever plays.
        try {
            if (doc.contains("animations")) readAnimations(doc["animations"], *data);
            if (doc.contains("defaultAnimation")) {
                std::string name = text(doc["defaultAnimation"], "defaultAnimation");
                // Checked after the animations are in, so a default named in a file without
                // animations fails here too.
                if (!data->findAnimation(name))
                    fail("defaultAnimation", "no animation named '" + name + "'");
                data->defaultAnimation_ = name;
            }
        } catch (const Failure& f) {
            // A wrong default name ends up here as well, and then even animations that were read
            // without a problem are dropped.
            data->animations_.clear();
            data->defaultAnimation_.clear();
            // The logged line is also kept in the data. A non-empty error keeps the file out of
            // the cache and makes SkeletonAnimation::load return false.
            data->error_ = report(f.text);
        }
        return data;
    }

  private:
    // Carries the place and the reason; the file name is added by report, because the static
    // helpers that throw have no access to it.
    struct Failure {
        std::string text;
    };

    std::string report(const std::string& what) {
        std::string line = source_ + ": " + what;
        Log::error(line);
        return line;
    }

    // Never returns, so code after a failed check can rely on the checked condition without an
    // else branch.
    [[noreturn]] static void fail(const std::string& where, const std::string& what) {
        throw Failure{where.empty() ? what : where + ": " + what};
    }

    // Builds places such as "parts[1] ('tail').size"; at the top level the field stands alone,
    // without a leading dot.
    static std::string at(const std::string& where, const std::string& field) {
        return where.empty() ? field : where + "." + field;
    }

    // Catches misspelled fields, which would otherwise be ignored and leave a default in place:
    // "pivots" is refused with the list of accepted names.
    static void allowOnly(const json& obj, const std::string& where,
                          std::initializer_list<const char*> fields) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* f : fields) known = known || it.key() == f;
            if (!known) {
                std::string list;
                for (const char* f : fields) list += std::string(list.empty() ? "" : ", ") + f;
                fail(where, "unknown field '" + it.key() + "' (expected one of: " + list + ")");
            }
        }
    }

    static float number(const json& v, const std::string& where) {
        if (!v.is_number()) fail(where, "expected a number, got " + std::string(v.type_name()));
        // Read as a double so the range is tested before narrowing: 1e300 is a finite double but
        // does not fit a float.
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(where, "number out of range");
        return static_cast<float>(d);
    }

    static Vec2 vec2(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 2)
            fail(where,
                 "expected [x, y], got " + (v.is_array() ? std::to_string(v.size()) + " numbers"
                                                         : std::string(v.type_name())));
        // Each half is checked under its own index, so a bad y is reported as "position[1]".
        return {number(v[0], where + "[0]"), number(v[1], where + "[1]")};
    }

    // A uniform scale is written as one number.
    static Vec2 scale(const json& v, const std::string& where) {
        // 2 becomes (2, 2). Zero and negative factors pass, unlike for a part's size.
        if (v.is_number()) {
            float s = number(v, where);
            return {s, s};
        }
        return vec2(v, where);
    }

    // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
    static bool boolean(const json& v, const std::string& where) {
        if (!v.is_boolean())
            fail(where, "expected true or false, got " + std::string(v.type_name()));
        return v.get<bool>();
    }

    static std::string text(const json& v, const std::string& where) {
        if (!v.is_string()) fail(where, "expected a string, got " + std::string(v.type_name()));
        return v.get<std::string>();
    }

    static void readParts(const json& list, SkeletonData& data) {
        if (!list.is_array() || list.empty()) fail("parts", "expected a non-empty list of parts");
        for (size_t i = 0; i < list.size(); ++i) {
            // The place starts as a bare index, since the name cannot be quoted until it has
            // passed its checks; after that it is added for the remaining fields.
            std::string where = "parts[" + std::to_string(i) + "]";
            const json& p = list[i];
            if (!p.is_object()) fail(where, "expected an object");
            allowOnly(p, where,
                      {"name", "parent", "picture", "size", "pivot", "position", "rotation",
                       "scale", "visible", "order"});
            if (!p.contains("name")) fail(where, "missing 'name'");
            PartData part;
            part.name = text(p["name"], at(where, "name"));
            // Each of these would clash with a use elsewhere: '/' separates the names in partPath,
            // a leading '.' could match the ".pic" child, and "root" as a parent means the
            // carrying object.
            if (part.name.empty() || part.name == "root" || part.name[0] == '.' ||
                part.name.find('/') != std::string::npos)
                fail(at(where, "name"), "'" + part.name +
                                            "' is not a usable part name (empty, \"root\", "
                                            "starting with '.' or holding '/')");
            // Names are unique over the whole skeleton and not just among siblings, because
            // parents and tracks refer to a part by its bare name.
            if (data.findPart(part.name) >= 0)
                fail(at(where, "name"), "a second part named '" + part.name + "'");
            where += " ('" + part.name + "')";
            if (p.contains("parent")) {
                std::string parent = text(p["parent"], at(where, "parent"));
                if (parent != "root") {
                    // The part itself joins the list only at the end of this loop, so naming
                    // itself or a later part gives -1 and fails. That rules out cycles, which
                    // partPath and build depend on.
                    part.parent = data.findPart(parent);
                    if (part.parent < 0)
                        fail(at(where, "parent"),
                             "no earlier part named '" + parent + "' (parents come first)");
                }
            }
            if (p.contains("picture")) part.picture = text(p["picture"], at(where, "picture"));
            if (p.contains("size")) {
                part.size = vec2(p["size"], at(where, "size"));
                if (part.size.x <= 0 || part.size.y <= 0)
                    fail(at(where, "size"), "width and height must be above 0");
            }
            // Not limited to 0 to 1, so a part may turn about a point outside its picture.
            if (p.contains("pivot")) part.pivot = vec2(p["pivot"], at(where, "pivot"));
            if (p.contains("position"))
                part.rest.position = vec2(p["position"], at(where, "position"));
            if (p.contains("rotation"))
                part.rest.rotation = number(p["rotation"], at(where, "rotation"));
            if (p.contains("scale")) part.rest.scale = scale(p["scale"], at(where, "scale"));
            if (p.contains("visible"))
                part.rest.visible = boolean(p["visible"], at(where, "visible"));
            if (p.contains("order")) {
                // 1.0 is refused as well, since the JSON library stores it as a floating-point
                // number.
                if (!p["order"].is_number_integer())
                    fail(at(where, "order"), "expected a whole number");
                part.order = p["order"].get<int>();
            }
            data.parts_.push_back(std::move(part));
        }
    }

    static void readAnimations(const json& anims, SkeletonData& data) {
        if (!anims.is_object()) fail("animations", "expected an object of named animations");
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            std::string where = "animations." + it.key();
            if (it.key().empty()) fail("animations", "an animation with an empty name");
            const json& a = it.value();
            if (!a.is_object()) fail(where, "expected an object");
            allowOnly(a, where, {"tracks", "loopStart", "loop"});
            // Filled locally and stored only after all checks on this animation have passed.
            AnimationData anim;
            anim.name = it.key();
            if (!a.contains("tracks")) fail(where, "missing 'tracks'");
            const json& tracks = a["tracks"];
            if (!tracks.is_object())
                fail(at(where, "tracks"), "expected an object of part name to keyframes");
            for (auto t = tracks.begin(); t != tracks.end(); ++t) {
                std::string tw = at(where, "tracks." + t.key());
                Track track;
                // Names become indexes here, so sampling needs no lookup and can use the index
                // unchecked.
                track.part = data.findPart(t.key());
                if (track.part < 0) fail(tw, "no part named '" + t.key() + "'");
                // The length is shared by all tracks and only grows: tracks ending at 0.5 and 2
                // give 2, and the shorter one holds its last key for the rest.
                readKeys(t.value(), tw, track, anim.length);
                anim.tracks.push_back(std::move(track));
            }
            if (a.contains("loop")) anim.loops = boolean(a["loop"], at(where, "loop"));
            if (a.contains("loopStart")) {
                anim.loopStart = number(a["loopStart"], at(where, "loopStart"));
                // Can be tested only now, after all tracks have raised the length. A start equal
                // to the length is accepted; playback then stays on the last frame.
                if (anim.loopStart < 0 || anim.loopStart > anim.length)
                    fail(at(where, "loopStart"), "must lie between 0 and the animation's length (" +
                                                     std::to_string(anim.length) + " s)");
            }
            // The name is copied into the key before the animation is moved, because a map entry
            // builds its key first.
            data.animations_.emplace(anim.name, std::move(anim));
        }
    }

    // Splits each keyframe into separate channel lists. A channel the keyframe leaves out gets no
    // key, so with positions at 0 and 1 and only a rotation at 0.5, the position runs straight
    // through 0.5.
    static void readKeys(const json& keys, const std::string& where, Track& track, float& length) {
        if (!keys.is_array() || keys.empty()) fail(where, "expected a non-empty list of keyframes");
        // Below any accepted time, so a first key at 0 passes the order check.
        float previous = -1;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kw = where + "[" + std::to_string(i) + "]";
            const json& k = keys[i];
            if (!k.is_object()) fail(kw, "expected an object");
            allowOnly(k, kw, {"time", "position", "rotation", "scale", "visible"});
            if (!k.contains("time")) fail(kw, "missing 'time'");
            float t = number(k["time"], at(kw, "time"));
            if (t < 0) fail(at(kw, "time"), "must not be negative");
            // Equal times are refused too. The binary search in sampling needs sorted keys, and
            // strictly rising times keep the span between two of them above zero.
            if (t <= previous)
                fail(at(kw, "time"), "keys must be in increasing time order (" + std::to_string(t) +
                                         " after " + std::to_string(previous) + ")");
            previous = t;
            // The checks above leave 'time' as the one field that can be present here.
            if (k.size() == 1) fail(kw, "a keyframe that sets nothing");
            if (k.contains("position"))
                track.position.push_back({t, vec2(k["position"], at(kw, "position"))});
            if (k.contains("rotation"))
                track.rotation.push_back({t, number(k["rotation"], at(kw, "rotation"))});
            if (k.contains("scale")) track.scale.push_back({t, scale(k["scale"], at(kw, "scale"))});
            if (k.contains("visible"))
                track.visible.push_back({t, boolean(k["visible"], at(kw, "visible"))});
            // Compared with the running maximum, since an earlier track may already have ended
            // later than this one.
            if (t > length) length = t;
        }
    }

    // Goes in front of each reported line and is copied into the data as its source.
    std::string source_;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& text,
                                                        const std::string& source) {
    // A fresh reader for each call, so nothing carries over from one file to the next.
    return SkeletonReader(source).read(text);
}

}  // namespace eng
