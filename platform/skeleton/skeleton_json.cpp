/*
 * Turns JSON text into an immutable skeleton or a single shape attachment. The two parse functions
 * hand the document to Reader, which walks it top down, resolves names to indices as it goes and
 * throws ParseError at the first problem. Small helpers check the type of a value before
 * converting it and carry a slash-separated path for the message. The parse functions catch these
 * errors and return them as failed results prefixed with the source name, so a caller gets either
 * a complete object or a message, not a half-filled skeleton.
 */
#include "platform/skeleton/skeleton_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// The message leads with the place in the document, as in "/bones/2/name: duplicate bone".
struct ParseError : std::runtime_error {
    ParseError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// The root's path is the empty string, so its children come out as "/bones" rather than "//bones".
std::string child(const std::string& path, const std::string& key) { return path + "/" + key; }
std::string child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// Returns a reference into the document, so the result is valid only while the parsed root lives.
const json& need(const json& object, const std::string& key, const std::string& path) {
    if (!object.is_object()) throw ParseError(path, "expected an object");
    const auto it = object.find(key);
    if (it == object.end()) throw ParseError(child(path, key), "missing");
    return *it;
}

float number(const json& value, const std::string& path) {
    if (!value.is_number()) throw ParseError(path, "expected a number");
    // Out of float range becomes infinite, and an infinite time or duration poisons every
    // sum it enters.
    const double wide = value.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. A value
    // such as 1e39 fits a double but not a float and ends here.
    if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) throw ParseError(path, "number out of range");
    return static_cast<float>(wide);
}

// Whole-number values of events; anything that does not fit an int is refused rather than
// converted.
int integerOr(const json& object, const std::string& key, int fallback, const std::string& path) {
    // The fallback covers an absent key; a key that is present with null or another type is still
    // an error.
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const std::string at = child(path, key);
    if (!it->is_number()) throw ParseError(at, "expected a number");
    // Fractions are cut toward zero before the range check: 2.9 gives 2 and -2.9 gives -2. Both
    // int limits are exact in a double, so the comparison itself does not round.
    const double value = std::trunc(it->get<double>());
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw ParseError(at, "number out of range");
    return static_cast<int>(value);
}

// Replaces an absent key by the fallback, but passes a present value through number(), so a wrong
// type is reported instead of defaulted.
float numberOr(const json& object, const std::string& key, float fallback, const std::string& path) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : number(*it, child(path, key));
}

std::string text(const json& value, const std::string& path) {
    if (!value.is_string()) throw ParseError(path, "expected a text");
    return value.get<std::string>();
}

std::string textOr(const json& object, const std::string& key, const std::string& path) {
    const auto it = object.find(key);
    return it == object.end() ? std::string() : text(*it, child(path, key));
}

// Hands back the value it was given, so a check can wrap an expression in place; object() works
// the same way.
const json& array(const json& value, const std::string& path) {
    if (!value.is_array()) throw ParseError(path, "expected a list");
    return value;
}

const json& object(const json& value, const std::string& path) {
    if (!value.is_object()) throw ParseError(path, "expected an object");
    return value;
}

Vec2 vec2(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 2) throw ParseError(path, "expected [x, y]");
    return {number(value[0], child(path, 0)), number(value[1], child(path, 1))};
}

// A wrong type and a malformed string share one message; parseColor() runs only once the value is
// known to be a string.
Color color(const json& value, const std::string& path) {
    Color c;
    if (!value.is_string() || !parseColor(value.get<std::string>(), c))
        throw ParseError(path, "expected a colour \"rrggbb\" or \"rrggbbaa\"");
    return c;
}

// An absent curve and "linear" both return the default Curve. The key must already be known to be
// an object, which readKeys() checks before it calls a fill function.
Curve curve(const json& key, const std::string& path) {
    Curve c;
    const auto it = key.find("curve");
    if (it == key.end()) return c;
    const std::string at = child(path, "curve");
    if (it->is_string()) {
        if (*it == "linear") return c;
        if (*it == "stepped") {
            c.type = Curve::Type::Stepped;
            return c;
        }
        throw ParseError(at, "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }
    if (!it->is_array() || it->size() != 4) throw ParseError(at, "expected [cx1, cy1, cx2, cy2]");
    c.type = Curve::Type::Bezier;
    // The x handles are held to 0..1 so that time never runs backwards along the curve and each
    // moment has one value; 1.4 becomes 1. The y handles stay free, which lets a curve overshoot
    // its end values.
    c.cx1 = std::clamp(number((*it)[0], child(at, 0)), 0.0f, 1.0f);
    c.cy1 = number((*it)[1], child(at, 1));
    c.cx2 = std::clamp(number((*it)[2], child(at, 2)), 0.0f, 1.0f);
    c.cy2 = number((*it)[3], child(at, 3));
    return c;
}

// Fills the SkeletonData it is given by reference, which must outlive the reader. Lookups go
// through the same object, so they see just what has been read so far.
class Reader {
public:
    explicit Reader(SkeletonData& data) : data_(data) {}

    void read(const json& root) {
        object(root, "");
        data_.name = textOr(root, "name", "");
        // The order matters because names resolve against lists already filled: slots and points
        // need bones, skins need slots, and animations need bones, slots and events.
        readBones(need(root, "bones", ""), "/bones");
        // Test with contains() before indexing: operator[] on a const json object must not be used
        // with a key that is absent.
        if (root.contains("slots")) readSlots(root["slots"], "/slots");
        readSkins(root);
        if (root.contains("points")) readPoints(root["points"], "/points");
        if (root.contains("events")) readEvents(root["events"], "/events");
        if (root.contains("animations")) readAnimations(root["animations"], "/animations");
    }

private:
    int boneIndex(const json& value, const std::string& path) const {
        // text() runs first and rejects a non-string, which is why the get() in the message below
        // cannot fail on type.
        const int i = data_.findBone(text(value, path));
        if (i < 0) throw ParseError(path, "unknown bone \"" + value.get<std::string>() + "\"");
        return i;
    }

    int slotIndex(const std::string& name, const std::string& path) const {
        const int i = data_.findSlot(name);
        if (i < 0) throw ParseError(path, "unknown slot \"" + name + "\"");
        return i;
    }

    void readBones(const json& bones, const std::string& path) {
        array(bones, path);
        if (bones.empty()) throw ParseError(path, "a skeleton needs at least one bone");
        for (size_t i = 0; i < bones.size(); ++i) {
            const std::string at = child(path, i);
            const json& b = object(bones[i], at);
            BoneData bone;
            bone.name = text(need(b, "name", at), child(at, "name"));
            // The bone is not in the list yet, so a hit here is an earlier bone of the same name.
            // Lookups return the first match, and a second one could never be reached.
            if (data_.findBone(bone.name) >= 0) throw ParseError(child(at, "name"), "duplicate bone");
            // Looking the parent up before this bone is added guarantees a parent index below the
            // bone's own. A bone that names itself or a later bone fails as unknown, which also
            // rules out cycles.
            if (b.contains("parent")) bone.parent = boneIndex(b["parent"], child(at, "parent"));
            else if (i > 0) throw ParseError(at, "only the first bone may have no parent");
            bone.length = numberOr(b, "length", 0, at);
            bone.x = numberOr(b, "x", 0, at);
            bone.y = numberOr(b, "y", 0, at);
            bone.rotation = numberOr(b, "rotation", 0, at);
            // Scale defaults to 1 while the other numbers default to 0, so a bone given just a
            // name has a neutral pose.
            bone.scaleX = numberOr(b, "scaleX", 1, at);
            bone.scaleY = numberOr(b, "scaleY", 1, at);
            data_.bones.push_back(std::move(bone));
        }
    }

    // The position in this list becomes the slot's index, used by skins, timelines and draw
    // orders, and is also the set-up draw order.
    void readSlots(const json& slots, const std::string& path) {
        array(slots, path);
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string at = child(path, i);
            const json& s = object(slots[i], at);
            SlotData slot;
            slot.name = text(need(s, "name", at), child(at, "name"));
            if (data_.findSlot(slot.name) >= 0) throw ParseError(child(at, "name"), "duplicate slot");
            slot.bone = boneIndex(need(s, "bone", at), child(at, "bone"));
            if (s.contains("color")) slot.color = color(s["color"], child(at, "color"));
            // Stored as a name without a lookup, since the skins that hold attachments are read
            // after the slots.
            slot.attachment = textOr(s, "attachment", at);
            data_.slots.push_back(std::move(slot));
        }
    }

    // Builds one part and makes sure it has the points its kind needs: at least three for a
    // polygon, exactly two for a capsule or line, none for a circle. The drawing code indexes the
    // two end points without checking.
    ShapePart readPart(const json& p, const std::string& at) {
        object(p, at);
        ShapePart part;
        const std::string kind = text(need(p, "kind", at), child(at, "kind"));
        if (p.contains("color")) part.color = color(p["color"], child(at, "color"));
        if (kind == "polygon") {
            part.kind = ShapePart::Kind::Polygon;
            const json& points = array(need(p, "points", at), child(at, "points"));
            if (points.size() < 3) throw ParseError(child(at, "points"), "a polygon needs 3 points");
            for (size_t i = 0; i < points.size(); ++i)
                part.points.push_back(vec2(points[i], child(child(at, "points"), i)));
        } else if (kind == "circle") {
            part.kind = ShapePart::Kind::Circle;
            part.center = p.contains("center") ? vec2(p["center"], child(at, "center")) : Vec2{};
            part.radius = number(need(p, "radius", at), child(at, "radius"));
        } else if (kind == "capsule" || kind == "line") {
            part.kind = kind == "capsule" ? ShapePart::Kind::Capsule : ShapePart::Kind::Line;
            part.points.push_back(vec2(need(p, "from", at), child(at, "from")));
            part.points.push_back(vec2(need(p, "to", at), child(at, "to")));
            // A line stores half its width as the radius, so width 6 becomes 3 on either side of
            // the centre line; a capsule's radius is taken as given.
            part.radius = kind == "capsule" ? number(need(p, "radius", at), child(at, "radius"))
                                            : number(need(p, "width", at), child(at, "width")) / 2;
        } else {
            throw ParseError(child(at, "kind"), "unknown shape kind \"" + kind + "\"");
        }
        return part;
    }

    // The name comes from the caller because inside a skin it is the key of the enclosing object,
    // not a field.
    Attachment readAttachment(const std::string& name, const json& a, const std::string& at) {
        object(a, at);
        Attachment attachment;
        attachment.name = name;
        // Without a type the attachment is a shape, which then must have a parts list, though that
        // list may be empty.
        const std::string type = a.contains("type") ? text(a["type"], child(at, "type")) : "shape";
        if (type == "shape") {
            const json& parts = array(need(a, "parts", at), child(at, "parts"));
            for (size_t i = 0; i < parts.size(); ++i)
                attachment.parts.push_back(readPart(parts[i], child(child(at, "parts"), i)));
        } else if (type == "sprite") {
            attachment.kind = Attachment::Kind::Sprite;
            attachment.image = text(need(a, "image", at), child(at, "image"));
            attachment.offset = {numberOr(a, "x", 0, at), numberOr(a, "y", 0, at)};
            attachment.width = number(need(a, "width", at), child(at, "width"));
            attachment.height = number(need(a, "height", at), child(at, "height"));
            attachment.rotation = numberOr(a, "rotation", 0, at);
        } else {
            throw ParseError(child(at, "type"), "unknown attachment type \"" + type + "\"");
        }
        return attachment;
    }

    void readSkins(const json& root) {
        // Added before anything is read, so skins[0] exists and is the default skin even when the
        // document has no skins.
        data_.skins.push_back(Skin{"default", {}});
        if (!root.contains("skins")) return;
        const json& skins = object(root["skins"], "/skins");
        // Iterates in key order, not document order, because the json type sorts its object keys.
        // Skins "red" and "blue" end up as blue at 1 and red at 2, after the default at 0. Points,
        // events and animations are ordered the same way.
        for (const auto& [skinName, slots] : skins.items()) {
            const std::string at = child(std::string("/skins"), skinName);
            // A skin called "default" fills the entry made above instead of adding a second one.
            // The pointer is taken anew for each skin because emplace_back may move the vector's
            // elements.
            Skin* skin = skinName == "default" ? &data_.skins[0] : nullptr;
            if (!skin) skin = &data_.skins.emplace_back(Skin{skinName, {}});
            for (const auto& [slotName, attachments] : object(slots, at).items()) {
                const std::string slotAt = child(at, slotName);
                // An unknown slot fails the whole load even if it holds no attachments.
                const int slot = slotIndex(slotName, slotAt);
                for (const auto& [name, a] : object(attachments, slotAt).items())
                    skin->attachments[{slot, name}] = readAttachment(name, a, child(slotAt, name));
            }
        }
    }

    void readPoints(const json& points, const std::string& path) {
        for (const auto& [name, p] : object(points, path).items()) {
            const std::string at = child(path, name);
            object(p, at);
            // Braces follow the member order of PointData, so a new field there must be matched
            // here; readEvents() depends on EventData in the same way.
            data_.points.push_back(
                {name, boneIndex(need(p, "bone", at), child(at, "bone")), numberOr(p, "x", 0, at), numberOr(p, "y", 0, at)});
        }
    }

    // These entries hold the default values; a key in an animation can replace each of them
    // separately.
    void readEvents(const json& events, const std::string& path) {
        for (const auto& [name, e] : object(events, path).items()) {
            const std::string at = child(path, name);
            object(e, at);
            data_.events.push_back({name, textOr(e, "string", at), numberOr(e, "float", 0, at),
                                    integerOr(e, "int", 0, at)});
        }
    }

    // Keys must be in time order; returns the last key's time.
    template <class Key, class Fill>
    float readKeys(const json& keys, const std::string& path, std::vector<Key>& out, Fill fill) {
        // Shared by every timeline: it handles the list, the time and the order, while fill reads
        // what is special to the key type. An empty list is accepted and returns 0.
        array(keys, path);
        float last = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = child(path, i);
            const json& k = object(keys[i], at);
            Key key;
            key.time = numberOr(k, "time", 0, at);
            // Equal times are allowed, so 0, 0.5, 0.5 passes while 0.5, 0.2 fails. The first key
            // is compared with zero alone.
            if (key.time < 0 || (i > 0 && key.time < last)) throw ParseError(child(at, "time"), "keys must be in time order from 0");
            last = key.time;
            fill(key, k, at);
            out.push_back(std::move(key));
        }
        return last;
    }

    void readAnimations(const json& animations, const std::string& path) {
        for (const auto& [name, a] : object(animations, path).items()) {
            auto animation = std::make_shared<Animation>();
            // The animation joins the skeleton after it has been read completely, and is const
            // from then on.
            animation->name = name;
            readAnimation(*animation, a, child(path, name));
            data_.animations.push_back(std::move(animation));
        }
    }

    void readAnimation(Animation& animation, const json& a, const std::string& at) {
        object(a, at);
        float end = 0;
        // Collects the latest key time over all timelines; this becomes the shortest duration the
        // animation may have.
        auto grow = [&end](float t) { end = std::max(end, t); };
        if (a.contains("bones")) {
            for (const auto& [boneName, lines] : object(a["bones"], child(at, "bones")).items()) {
                const std::string boneAt = child(child(at, "bones"), boneName);
                // Wraps the key in a json string so that boneIndex(), which expects a document
                // value, can be reused.
                const int bone = boneIndex(json(boneName), boneAt);
                for (const auto& [kind, keys] : object(lines, boneAt).items()) {
                    const std::string keysAt = child(boneAt, kind);
                    if (kind == "rotate") {
                        RotateTimeline line{bone, {}};
                        grow(readKeys(keys, keysAt, line.keys, [](FloatKey& k, const json& j, const std::string& p) {
                            k.value = numberOr(j, "value", 0, p);
                            k.curve = curve(j, p);
                        }));
                        animation.rotates.push_back(std::move(line));
                    } else if (kind == "translate" || kind == "scale") {
                        // The value for an axis the key leaves out: a scale key with just x = 2
                        // gets y = 1, since 0 would collapse the bone, while a translate key gets
                        // 0.
                        const float fallback = kind == "scale" ? 1 : 0;
                        std::vector<Vec2Key> vecKeys;
                        grow(readKeys(keys, keysAt, vecKeys, [fallback](Vec2Key& k, const json& j, const std::string& p) {
                            k.x = numberOr(j, "x", fallback, p);
                            k.y = numberOr(j, "y", fallback, p);
                            k.curve = curve(j, p);
                        }));
                        if (kind == "scale") animation.scales.push_back({bone, std::move(vecKeys)});
                        else animation.translates.push_back({bone, std::move(vecKeys)});
                    } else {
                        throw ParseError(keysAt, "unknown bone timeline \"" + kind + "\"");
                    }
                }
            }
        }
        if (a.contains("slots")) {
            for (const auto& [slotName, lines] : object(a["slots"], child(at, "slots")).items()) {
                const std::string slotAt = child(child(at, "slots"), slotName);
                const int slot = slotIndex(slotName, slotAt);
                for (const auto& [kind, keys] : object(lines, slotAt).items()) {
                    const std::string keysAt = child(slotAt, kind);
                    if (kind == "attachment") {
                        SlotAttachmentTimeline line{slot, {}};
                        grow(readKeys(keys, keysAt, line.keys, [](AttachmentKey& k, const json& j, const std::string& p) {
                            // An absent name and an explicit null both become an empty name;
                            // another non-text value is an error.
                            k.name = j.contains("name") && !j["name"].is_null() ? text(j["name"], child(p, "name")) : "";
                        }));
                        animation.attachments.push_back(std::move(line));
                    } else if (kind == "color") {
                        SlotColorTimeline line{slot, {}};
                        grow(readKeys(keys, keysAt, line.keys, [](ColorKey& k, const json& j, const std::string& p) {
                            // Unlike the numbers of the other keys, the colour has no fallback and
                            // must be present.
                            k.color = color(need(j, "color", p), child(p, "color"));
                            k.curve = curve(j, p);
                        }));
                        animation.colors.push_back(std::move(line));
                    } else {
                        throw ParseError(keysAt, "unknown slot timeline \"" + kind + "\"");
                    }
                }
            }
        }
        if (a.contains("drawOrder")) {
            grow(readKeys(a["drawOrder"], child(at, "drawOrder"), animation.drawOrder,
                          [this](DrawOrderKey& k, const json& j, const std::string& p) {
                              // A key without an order is kept with an empty list, so an empty
                              // list and a full one are the two forms a reader of these keys has
                              // to handle.
                              if (!j.contains("order")) return;
                              const json& order = array(j["order"], child(p, "order"));
                              // The right count, known names and no repeats together prove that
                              // the list is a permutation of the slots. With slots A, B, C the
                              // order ["C", "A", "B"] is stored as 2, 0, 1, while ["A", "C", "A"]
                              // fails at its third entry.
                              if (order.size() != data_.slots.size())
                                  throw ParseError(child(p, "order"), "must name every slot once");
                              std::vector<bool> seen(data_.slots.size());
                              for (size_t i = 0; i < order.size(); ++i) {
                                  const std::string oAt = child(child(p, "order"), i);
                                  const int s = slotIndex(text(order[i], oAt), oAt);
                                  if (seen[s]) throw ParseError(oAt, "slot named twice");
                                  seen[s] = true;
                                  k.order.push_back(s);
                              }
                          }));
        }
        if (a.contains("events")) {
            std::vector<AnimationEvent> events;
            grow(readKeys(a["events"], child(at, "events"), events,
                          [this](AnimationEvent& e, const json& j, const std::string& p) {
                              e.name = text(need(j, "name", p), child(p, "name"));
                              const EventData* data = data_.findEvent(e.name);
                              if (!data) throw ParseError(child(p, "name"), "unknown event \"" + e.name + "\"");
                              // The distance from the start of the vector is the event's index. It
                              // stays correct because all events were read before the animations
                              // and none are added afterwards.
                              e.event = static_cast<int>(data - data_.events.data());
                              // Each value the key leaves out is copied from the event's
                              // definition, so the stored key is complete without a later lookup.
                              e.stringValue = j.contains("string") ? text(j["string"], child(p, "string")) : data->stringValue;
                              e.floatValue = numberOr(j, "float", data->floatValue, p);
                              e.intValue = integerOr(j, "int", data->intValue, p);
                          }));
            animation.events = std::move(events);
        }
        const float declared = numberOr(a, "duration", 0, at);
        if (declared < 0) throw ParseError(child(at, "duration"), "must not be negative");
        // The contains() test is needed because an absent duration reads as 0, which would look
        // shorter than nearly any animation.
        if (a.contains("duration") && declared < end)
            throw ParseError(child(at, "duration"), "shorter than the animation's last key");
        // With the last key at 1.2, no declared duration gives 1.2 and a declared 2 gives 2,
        // holding past the last key; a declared 1 was refused above.
        animation.duration = std::max(declared, end);
    }

    SkeletonData& data_;

public:
    // Reads a document that is itself one attachment, so paths in messages start at its own
    // fields, as in "/parts/0/kind". It does not touch data_.
    Attachment readShape(const json& root) {
        object(root, "");
        return readAttachment(textOr(root, "name", ""), root, "");
    }
};

// Returns -1 for anything but a hex digit, which parseColor() tests before it combines two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Result<std::shared_ptr<const Attachment>> parseShapeJson(std::string_view text, const std::string& sourceName) {
    // With exceptions switched off, malformed text comes back as a discarded value, which must be
    // tested before any other use.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail(sourceName + ": not valid JSON");
    // Reader needs a skeleton to refer to; reading a shape neither looks names up in it nor adds
    // to it.
    SkeletonData unused;
    try {
        return std::shared_ptr<const Attachment>(std::make_shared<Attachment>(Reader(unused).readShape(root)));
    } catch (const ParseError& e) {
        // Both catch clauses are needed because the library's exceptions do not derive from
        // ParseError. Other exceptions, such as a failed allocation, pass through to the caller.
        return fail(sourceName + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        return fail(sourceName + ": " + e.what());
    }
}

bool parseColor(std::string_view hex, Color& out) {
    // The digits stand alone: a leading "#" makes seven or nine characters and is refused.
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and keeps that value for six digits, where the loop runs three times.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Maps 00..ff to 0..1: "80" is 8 * 16 + 0 = 128, or about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after every digit has passed, so out keeps its old value on failure.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Result<std::shared_ptr<const SkeletonData>> parseSkeletonJson(std::string_view text, const std::string& sourceName) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail(sourceName + ": not valid JSON");
    // Stays writable while Reader fills it. If reading throws, this pointer is the sole owner and
    // the partial skeleton is freed on return.
    auto data = std::make_shared<SkeletonData>();
    try {
        Reader(*data).read(root);
    } catch (const ParseError& e) {
        return fail(sourceName + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        return fail(sourceName + ": " + e.what());
    }
    // Ownership moves into a pointer to const, so figures that share the skeleton cannot change it
    // through that pointer.
    return std::shared_ptr<const SkeletonData>(std::move(data));
}

}  // namespace platform
