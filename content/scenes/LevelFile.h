#pragma once
// Level layouts as data. A level file names the level's distance, its camera
// opening, and the pieces placed along the track:
//   { "distance": 3000, "opening": "straight",
//     "pieces": [ { "prefab": "jumpPad", "position": [0, 0, 400] },
//                 { "prefab": "ringGroup", "position": [4, 2, 900], "rings": 5 } ] }
// Every piece kind declares its fields (type, range, default). The loader
// refuses an unknown prefab, a missing or mistyped field, an unknown field
// or a value out of range with one message naming the file and the entry.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace spin {

class GameObject;

enum class FieldType { Number, Integer, Boolean, Text, Vector3 };

struct FieldRule {
    std::string name;
    FieldType type = FieldType::Number;
    bool required = false;
    double min = -1e9; // numbers, integers and each vector component
    double max = 1e9;
    nlohmann::json defaultValue; // used when the field is absent and not required
};

// The checked settings of one placed piece.
class PieceArgs {
public:
    PieceArgs() = default;
    explicit PieceArgs(nlohmann::json values) : values_(std::move(values)) {}
    float number(const std::string& name) const;
    int integer(const std::string& name) const;
    bool flag(const std::string& name) const;
    std::string text(const std::string& name) const;
    Vec3 vec3(const std::string& name) const;
    bool has(const std::string& name) const { return values_.contains(name) && !values_[name].is_null(); }
    const nlohmann::json& raw() const { return values_; }

private:
    nlohmann::json values_;
};

// What building one piece makes, at most: scene objects, physics bodies
// (colliders and rigid bodies) and opponent tops.
struct PieceCost {
    int objects = 24;
    int bodies = 10;
    int opponents = 0;
};

// What a level may build in all; a file that asks for more is refused.
struct LevelLimits {
    static constexpr long long objects = 100000;
    static constexpr long long bodies = 20000;
    static constexpr long long opponents = 2000;
};

// A kind of piece a level can place; `build` makes it (inside a construction
// scope) and the loader then puts it at the entry's position and rotation.
// `cost` bounds what `build` makes for the given settings; a kind without one
// makes no more than a default PieceCost.
struct PieceKind {
    std::string name;
    std::vector<FieldRule> fields;
    std::function<GameObject*(const PieceArgs&)> build;
    std::function<PieceCost(const PieceArgs&)> cost = {};

    PieceCost costOf(const PieceArgs& args) const { return cost ? cost(args) : PieceCost{}; }
};

class PieceCatalog {
public:
    // Registers (or replaces) a kind. Every kind also takes "position"
    // (required), "rotation" (Euler degrees) and "name".
    static void add(PieceKind kind);
    static const PieceKind* find(const std::string& name);
    static std::vector<std::string> names();
    static void clear();
};

struct PlacedPiece {
    const PieceKind* kind = nullptr;
    Vec3 position{0};
    Vec3 rotation{0};
    std::string name;
    PieceArgs args;
};

struct LevelLayout {
    std::string file;
    int distance = 0;
    std::string opening = "straight"; // "straight" or "rotating"
    std::vector<PlacedPiece> pieces;
};

// Parses and checks a level; on failure returns nothing and sets `error` to
// one line naming `fileName` and the entry.
std::optional<LevelLayout> parseLevel(const std::string& text, const std::string& fileName, std::string& error);
std::optional<LevelLayout> loadLevelFile(const std::string& path, std::string& error);

// Builds every piece of a checked layout under `parent` (or at the root).
void placePieces(const LevelLayout& layout, class Transform* parent = nullptr);

} // namespace spin
