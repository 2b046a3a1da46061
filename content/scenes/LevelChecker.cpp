#include "content/scenes/LevelChecker.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/prefabs/HazardZone.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/MovementController.h"

namespace spin {
namespace {
// Where a run starts along the track; the level's distance counts from here.
constexpr float startZ = -250;
// The top's half width, and how far ahead and behind it reaches along z.
constexpr float topRadius = 1.5f;
// A ring whose lowest point is above this height is not taken by a top on the road.
constexpr float groundReach = 4.0f;
// A full-width jump carries the top this far, and its rings may hang this high.
constexpr float jumpLength = 130;
// Measured from the pad: one at z 100 accounts for raised rings from just past z 100 up to z 300.
constexpr float jumpRingZ = 200;
// Compared with the ring's own height, not with its lowest point.
constexpr float jumpRingHeight = 60;
// Half the width of a ring's pick-up box.
constexpr float ringReach = 2.5f;

// Lets partners compare kind names without regard to case. The unsigned char matters, since
// std::tolower is undefined for negative values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string entryName(std::size_t index, const std::string& kind) {
    return "entry " + std::to_string(index) + " (" + kind + ")";
}

// A deadly box of one piece, on the ground plan.
struct Reach {
    // Height is left out, so a part far above the road counts as if it stood on it.
    float minX, maxX, minZ, maxZ;
    // The place in LevelLayout::pieces, not the file's entry number; indexes_ leads from one to
    // the other.
    std::size_t piece;
    bool moving; // a hazard zone: all the space it can strike, passed by timing
};

// Builds one piece on its own and returns where its deadly parts reach. A
// piece with hazard zones counts by its zones, not where its parts are now.
std::vector<Reach> deadlyReach(const PlacedPiece& piece, std::size_t index) {
    // Going through placePieces gives the piece its position and rotation from the file, so boxes
    // of different pieces can be compared.
    LevelLayout one;
    one.pieces.push_back(piece);
    GameObject* holder = GameObject::create("CheckedPiece");
    placePieces(one, &holder->transform());
    std::vector<Reach> out;
    std::vector<HazardZone*> zones = holder->getComponentsInChildren<HazardZone>(true);
    for (HazardZone* z : zones) {
        Vec3 lo, hi;
        z->worldBox(lo, hi);
        out.push_back({lo.x, hi.x, lo.z, hi.z, index, true});
    }
    if (zones.empty())
        holder->visit(true, [&](GameObject& g) {
            // Each object's own tag decides: a collider on an untagged child of a deadly object is
            // not counted.
            if (!g.compareTag("dead") && !g.compareTag("fallingDead")) return true;
            for (Collider* c : g.getComponents<Collider>()) {
                // Only the outer box is kept, so a turned or hollow part fills its whole rectangle
                // on the plan.
                const Bounds b = c->bounds();
                out.push_back({b.min().x, b.max().x, b.min().z, b.max().z, index, false});
            }
            return true;
        });
    // Gone at once: the next piece is measured without it.
    World::destroy(holder);
    World::flushDestroys(Time::time);
    return out;
}

class Check {
public:
    Check(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void report(const std::string& line) { problems_.push_back(file_ + ": " + line); }

    // Reads every entry on its own, so one bad entry does not hide the next;
    // returns the layout of the sound entries.
    std::optional<LevelLayout> read(const std::string& text) {
        std::string error;
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("pieces") || !doc["pieces"].is_array()) {
            if (!parseLevel(text, file_, error))
                problems_.push_back(error);
            else
                report("cannot be read");
            return std::nullopt;
        }
        nlohmann::json outline = doc;
        outline["pieces"] = nlohmann::json::array();
        if (!parseLevel(outline.dump(), file_, error)) {
            problems_.push_back(error);
            return std::nullopt;
        }
        nlohmann::json sound = nlohmann::json::array();
        std::size_t index = 0;
        for (const nlohmann::json& entry : doc["pieces"]) {
            const std::size_t i = index++;
            if (entry.is_object() && entry.contains("prefab") && entry["prefab"].is_string() &&
                !PieceCatalog::find(entry["prefab"].get<std::string>())) {
                report(entryName(i, entry["prefab"].get<std::string>()) + ": unknown kind");
                continue;
            }
            nlohmann::json single = outline;
            single["pieces"].push_back(entry);
            if (!parseLevel(single.dump(), file_, error)) {
                // The loader counts entries of the one-entry level: name the real one.
                const std::string prefix = file_ + ": entry 0";
                if (error.rfind(prefix, 0) == 0)
                    error = file_ + ": entry " + std::to_string(i) + error.substr(prefix.size());
                problems_.push_back(error);
                continue;
            }
            indexes_.push_back(i);
            sound.push_back(entry);
        }
        outline["pieces"] = sound;
        return parseLevel(outline.dump(), file_, error);
    }

    void road(const LevelLayout& level) {
        std::vector<std::pair<float, float>> spans;
        for (const PlacedPiece& p : level.pieces) {
            const std::string& k = p.kind->name;
            if (k == "road" || k == "fallingDown") {
                const float half = p.args.number("length") * 0.5f;
                spans.emplace_back(p.position.z - half, p.position.z + half);
            } else if (k == "roadSet") {
                spans.emplace_back(p.position.z,
                                   p.position.z + static_cast<float>(p.args.integer("noOfRoadsRequired")) *
                                                      p.args.number("spawnDist"));
            } else if (k == "jumpPad" && p.args.number("width") >= roadWidth) {
                launches_.push_back(p.position.z);
            }
        }
        std::sort(spans.begin(), spans.end());
        float covered = -1e9f;
        for (const auto& span : spans) {
            const float from = span.first, to = span.second; // plain names: clang 14 cannot capture bindings
            if (to <= from) continue;
            if (covered > -1e9f && from > covered + 0.01f) {
                const bool jumped = std::any_of(launches_.begin(), launches_.end(),
                                                [&](float z) { return z <= covered && from - z <= jumpLength; });
                if (!jumped && covered > startZ)
                    report("a gap in the road from z " + fmt(covered) + " to " + fmt(from) +
                           " that no jump carries the top over");
            }
            if (covered == -1e9f && from > startZ) report("no road under the start at z " + fmt(startZ));
            covered = std::max(covered, to);
        }
        const float finish = startZ + static_cast<float>(level.distance);
        if (spans.empty())
            report("no road at all");
        else if (finish > covered)
            report("the distance " + std::to_string(level.distance) + " ends at z " + fmt(finish) +
                   ", past the last road (it ends at z " + fmt(covered) + ")");
    }

    void rings(const LevelLayout& level) {
        for (std::size_t n = 0; n < level.pieces.size(); ++n) {
            const PlacedPiece& p = level.pieces[n];
            const std::string& k = p.kind->name;
            if (k != "ringGroup" && k != "scoreCircles") continue;
            const int count = p.args.integer(k == "ringGroup" ? "rings" : "count");
            const float height = p.position.y + p.args.number("height");
            const float lowest = height > groundReach ? height - 3.5f : 0;
            for (int r = 0; r < count; ++r) {
                const float z = p.position.z + p.args.number("spacing") * static_cast<float>(r);
                std::string why;
                if (std::abs(p.position.x) > MovementController::sideLimit + ringReach)
                    why = "x " + fmt(p.position.x) + " is off the road";
                else if (lowest > groundReach) {
                    const bool afterJump = std::any_of(launches_.begin(), launches_.end(),
                                                       [&](float j) { return z > j && z - j <= jumpRingZ; });
                    if (!afterJump)
                        why = "height " + fmt(height) + " with no jump before it";
                    else if (height > jumpRingHeight)
                        why = "height " + fmt(height) + " is above any jump";
                }
                if (why.empty()) continue;
                report(entryName(indexes_[n], k) + ": a ring at z " + fmt(z) + " cannot be reached from the road (" +
                       why + ")");
                break; // one line per group
            }
        }
    }

    void partners(const LevelLayout& level) {
        const float finish = startZ + static_cast<float>(level.distance);
        auto laterOf = [&](float z, auto&& matches) {
            return std::any_of(level.pieces.begin(), level.pieces.end(),
                               [&](const PlacedPiece& q) { return matches(lower(q.kind->name)) && q.position.z >= z; });
        };
        for (std::size_t n = 0; n < level.pieces.size(); ++n) {
            const PlacedPiece& p = level.pieces[n];
            const std::string k = lower(p.kind->name);
            const std::string who = entryName(indexes_[n], p.kind->name);
            if (k == "opponent") {
                const float removal = p.position.z + p.args.number("removalDistance");
                if (removal > finish)
                    report(who + ": its removal volume at z " + fmt(removal) + " lies past the end at z " +
                           fmt(finish));
            } else if (k == "addrigidbody") {
                if (!laterOf(p.position.z, [](const std::string& q) { return q == "removerigidbody"; }))
                    report(who + ": no removeRigidbody after it takes the body back");
            } else if (k == "boss") {
                // Its finish sign and instructions come with it; a path boss needs the points it runs through.
                if (p.args.text("movement") == "path" &&
                    !laterOf(p.position.z, [](const std::string& q) { return q == "bosspathpoint"; }))
                    report(who + ": a path boss with no bossPathPoint after it");
            } else if (k.rfind("boss", 0) == 0) {
                // The boss's volumes and points steer a boss: without one they do nothing.
                const bool boss = std::any_of(level.pieces.begin(), level.pieces.end(),
                                              [&](const PlacedPiece& q) { return lower(q.kind->name) == "boss"; });
                if (!boss) report(who + ": no boss in the level");
            }
        }
    }

    void deadly(const LevelLayout& level) {
        std::vector<Reach> all;
        for (std::size_t n = 0; n < level.pieces.size(); ++n)
            for (const Reach& r : deadlyReach(level.pieces[n], n)) all.push_back(r);
        const float lane = MovementController::sideLimit;
        std::set<std::set<std::size_t>> reported;
        std::vector<const Reach*> here;
        for (const Reach& probe : all)
            for (float z : {probe.minZ, (probe.minZ + probe.maxZ) * 0.5f, probe.maxZ}) {
                here.clear();
                for (const Reach& r : all)
                    if (r.minZ - topRadius <= z && r.maxZ + topRadius >= z && r.maxX + topRadius > -lane &&
                        r.minX - topRadius < lane)
                        here.push_back(&r);
                std::sort(here.begin(), here.end(), [](const Reach* a, const Reach* b) { return a->minX < b->minX; });
                // Sweep across the lane: closed when no gap the top fits through is left.
                float reached = -lane;
                for (const Reach* r : here) {
                    if (r->minX - topRadius > reached) break;
                    reached = std::max(reached, r->maxX + topRadius);
                }
                if (reached < lane) continue;
                std::set<std::size_t> pieces;
                bool fixed = false;
                for (const Reach* r : here) {
                    pieces.insert(r->piece);
                    fixed = fixed || !r->moving;
                }
                // One moving hazard across the road alone is passed by timing.
                if (pieces.size() < 2 && !fixed) continue;
                if (!reported.insert(pieces).second) continue;
                std::string names;
                for (std::size_t i : pieces)
                    names += (names.empty() ? "" : ", ") + entryName(indexes_[i], level.pieces[i].kind->name);
                report("deadly pieces close the only lane at z " + fmt(z) + ": " + names);
            }
    }

private:
    std::string file_;
    // Owned by checkText, so this object must not outlive that call.
    std::vector<std::string>& problems_;
    std::vector<std::size_t> indexes_; // the file's entry number of each sound entry
    // Filled by road and read by rings.
    std::vector<float> launches_;      // z of every full-width jump pad
};
} // namespace

std::vector<std::string> LevelChecker::checkText(const std::string& text, const std::string& fileName) {
    std::vector<std::string> problems;
    Check check(fileName, problems);
    const std::optional<LevelLayout> level = check.read(text);
    if (!level) return problems;
    check.road(*level);
    check.rings(*level);
    check.partners(*level);
    check.deadly(*level);
    return problems;
}

std::vector<std::string> LevelChecker::checkFile(const std::string& path) {
    // Binary mode hands the bytes on unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    return checkText(text.str(), path);
}

std::vector<std::string> LevelChecker::checkFolder(const std::string& dir) {
    const std::vector<std::string> files = levelFiles(dir);
    if (files.empty()) return {dir + ": no level files (levelNN.json)"};
    std::vector<std::string> problems;
    for (const std::string& f : files)
        for (std::string& line : checkFile(f)) problems.push_back(std::move(line));
    // Every sixth level is a boss level: a file numbered so must have a boss, or
    // its run is finished by distance and no crown is won.
    const int n = static_cast<int>(files.size());
    for (int i = 6; i <= n; i += 6) {
        std::string error;
        const std::optional<LevelLayout> level = loadLevelFile(files[static_cast<std::size_t>(i - 1)], error);
        if (!level) continue; // reported above
        const bool boss = std::any_of(level->pieces.begin(), level->pieces.end(),
                                      [](const PlacedPiece& p) { return lower(p.kind->name) == "boss"; });
        if (!boss)
            problems.push_back(files[static_cast<std::size_t>(i - 1)] + ": level " + std::to_string(i) +
                               " is a boss level, but it has no boss");
    }
    return problems;
}

} // namespace spin
