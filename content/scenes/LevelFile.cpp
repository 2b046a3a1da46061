/*
 * Turns a level's JSON text into a checked layout and later builds that layout's pieces in the
 * scene. Piece kinds must be registered in one process-wide catalog before parsing, because
 * parseLevel looks up each entry's prefab there and checks the entry against the kind's field
 * rules. Values given in the file and defaults for absent fields end up side by side in one
 * PieceArgs, which both the cost estimate and the builder read. Parsing stops at the first fault
 * and creates no scene object; placePieces does that afterwards, through kind pointers that still
 * refer into the catalog.
 */
#include "content/scenes/LevelFile.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogText.h"

namespace spin {
namespace {
// Created on first use, so kinds can be registered during static initialisation too. A std::map
// keeps its elements in place, so pointers handed out by find survive later additions.
std::map<std::string, PieceKind>& catalog() {
    static std::map<std::string, PieceKind> c;
    return c;
}

const char* typeName(FieldType t) {
    switch (t) {
    case FieldType::Number: return "a number";
    case FieldType::Integer: return "a whole number";
    case FieldType::Boolean: return "true or false";
    case FieldType::Text: return "a text";
    case FieldType::Vector3: return "an array of 3 numbers";
    }
    return "?";
}

// Loader limits: far above any authored level, low enough that a hostile file
// cannot make loading (or unloading) take minutes or the log fill up.
constexpr std::size_t maxFileBytes = 4u << 20;
// Tested against the array's size before any entry is looked at.
constexpr std::size_t maxPieces = 20000;
constexpr std::size_t maxTextBytes = 200;

std::string shown(std::string_view text) {
    return LogText::clean(text, 60);
}

// Stream formatting drops trailing zeros, so a limit of 0.5 reads "0.5" and not "0.500000".
std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Checks one value against its rule; returns an empty string when it is fine.
std::string checkValue(const FieldRule& rule, const nlohmann::json& v) {
    // Both ends belong to the range: a rotation of 360 passes, 360.5 does not.
    auto inRange = [&](double x) { return x >= rule.min && x <= rule.max; };
    auto range = [&] { return "between " + fmt(rule.min) + " and " + fmt(rule.max); };
    switch (rule.type) {
    case FieldType::Number:
        if (!v.is_number()) return "must be " + std::string(typeName(rule.type));
        if (!inRange(v.get<double>())) return "must be " + range() + ", not " + shown(v.dump());
        return {};
    // The library keeps 5.0 as a floating-point value, so a whole-number field takes 5 but refuses
    // 5.0.
    case FieldType::Integer:
        if (!v.is_number_integer()) return "must be " + std::string(typeName(rule.type));
        // Through double, so that an unsigned value past the signed range cannot wrap into it.
        if (!inRange(v.get<double>())) return "must be " + range() + ", not " + shown(v.dump());
        return {};
    case FieldType::Boolean: return v.is_boolean() ? std::string() : "must be " + std::string(typeName(rule.type));
    case FieldType::Text:
        if (!v.is_string()) return "must be " + std::string(typeName(rule.type));
        // Counts bytes, not characters: in UTF-8 an accented letter uses two or more of the 200.
        // get_ref needs the string check above to have passed.
        if (v.get_ref<const std::string&>().size() > maxTextBytes)
            return "must be at most " + std::to_string(maxTextBytes) + " bytes long";
        return {};
    case FieldType::Vector3:
        // The length is settled here because toVec3 indexes three elements without looking.
        if (!v.is_array() || v.size() != 3) return "must be " + std::string(typeName(rule.type));
        for (auto& c : v) {
            if (!c.is_number()) return "must be " + std::string(typeName(rule.type));
            if (!inRange(c.get<double>())) return "components must be " + range() + ", not " + shown(v.dump());
        }
        return {};
    }
    return {};
}

// Fields that every kind accepts. The rotation default has to be a full array, since defaults go
// through toVec3 just like values from the file.
const std::vector<FieldRule>& commonFields() {
    static const std::vector<FieldRule> f = {
        {"position", FieldType::Vector3, true, -100000, 100000, nullptr},
        {"rotation", FieldType::Vector3, false, -360, 360, nlohmann::json::array({0, 0, 0})},
        {"name", FieldType::Text, false, 0, 0, ""},
    };
    return f;
}

Vec3 toVec3(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
} // namespace

// The getters trust the rules: at() throws for a name the kind did not declare, and get() throws
// on null. An optional field without a default is stored as null when absent, so a builder must
// ask has() before reading it.
float PieceArgs::number(const std::string& n) const {
    return values_.at(n).get<float>();
}
// The conversion to int has no range check of its own, so a rule's min and max must fit an int;
// the default limits of plus and minus 1e9 do.
int PieceArgs::integer(const std::string& n) const {
    return values_.at(n).get<int>();
}
bool PieceArgs::flag(const std::string& n) const {
    return values_.at(n).get<bool>();
}
std::string PieceArgs::text(const std::string& n) const {
    return values_.at(n).get<std::string>();
}
Vec3 PieceArgs::vec3(const std::string& n) const {
    return toVec3(values_.at(n));
}

// Registering a name again assigns into the existing element, so pointers from find stay valid and
// see the new definition.
void PieceCatalog::add(PieceKind kind) {
    std::string name = kind.name;
    catalog()[name] = std::move(kind);
}
const PieceKind* PieceCatalog::find(const std::string& name) {
    auto it = catalog().find(name);
    return it == catalog().end() ? nullptr : &it->second;
}
// Names come out in sorted order, not in order of registration.
std::vector<std::string> PieceCatalog::names() {
    std::vector<std::string> out;
    for (auto& [n, k] : catalog()) out.push_back(n);
    return out;
}
// Ends the life of every kind, so a layout parsed earlier must not be placed afterwards: its
// pieces still point at the removed kinds.
void PieceCatalog::clear() {
    catalog().clear();
}

std::optional<LevelLayout> parseLevel(const std::string& text, const std::string& fileName, std::string& error) {
    if (text.size() > maxFileBytes) {
        error = fileName + ": too big (over " + std::to_string(maxFileBytes) + " bytes)";
        return std::nullopt;
    }
    // The parser would stop at a NUL and take the rest of the file for nothing.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        error = fileName + ": not valid JSON (a NUL byte at offset " + std::to_string(nul) + ")";
        return std::nullopt;
    }
    nlohmann::json doc;
    // The parser keeps the last of two equal keys; a level author meant one of them.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::string duplicate;
    // Keeps one key set per open object, innermost last. Two pieces may thus both have a "name",
    // while {"rings": 3, "rings": 5} is caught when the second insert fails. Only the first
    // duplicate is remembered.
    const auto noteKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keysOfOpenObjects.emplace_back();
        if (event == E::object_end && !keysOfOpenObjects.empty()) keysOfOpenObjects.pop_back();
        if (event == E::key && !keysOfOpenObjects.empty() && duplicate.empty() &&
            !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second)
            duplicate = parsed.get<std::string>();
        // Returning false would make the parser drop the value.
        return true;
    };
    try {
        doc = nlohmann::json::parse(text, noteKeys);
    } catch (const nlohmann::json::exception& e) {
        // Syntax faults and numbers too big for a double both land here. The
        // library's "[json.exception....] " tag means nothing to a level author.
        std::string_view what = e.what();
        if (const std::size_t tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != what.npos)
            what.remove_prefix(tag + 2);
        error = fileName + ": not valid JSON (" + LogText::clean(what, 160) + ")";
        return std::nullopt;
    }
    if (!duplicate.empty()) {
        error = fileName + ": the key '" + shown(duplicate) + "' appears twice in one object";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = fileName + ": the level must be a JSON object";
        return std::nullopt;
    }
    LevelLayout layout;
    layout.file = fileName;
    // Comes before the required fields are tested, so a misspelt "distence" is reported by name
    // and not as a missing distance.
    for (auto& [key, value] : doc.items())
        if (key != "distance" && key != "opening" && key != "pieces") {
            error = fileName + ": unknown field '" + shown(key) + "' (expected distance, opening, pieces)";
            return std::nullopt;
        }
    // Read as long long so that 5000000000 is compared at its real size; only after this test is
    // narrowing to int harmless.
    if (!doc.contains("distance") || !doc["distance"].is_number_integer() || doc["distance"].get<long long>() < 100 ||
        doc["distance"].get<long long>() > 1000000) {
        error = fileName + ": 'distance' must be a whole number between 100 and 1000000";
        return std::nullopt;
    }
    layout.distance = doc["distance"].get<int>();
    if (doc.contains("opening")) {
        if (!doc["opening"].is_string() ||
            (doc["opening"].get<std::string>() != "straight" && doc["opening"].get<std::string>() != "rotating")) {
            error = fileName + ": 'opening' must be \"straight\" or \"rotating\"";
            return std::nullopt;
        }
        layout.opening = doc["opening"].get<std::string>();
    }
    if (!doc.contains("pieces") || !doc["pieces"].is_array()) {
        error = fileName + ": 'pieces' must be an array";
        return std::nullopt;
    }
    if (doc["pieces"].size() > maxPieces) {
        error = fileName + ": too many pieces (" + std::to_string(doc["pieces"].size()) + ", at most " +
                std::to_string(maxPieces) + ")";
        return std::nullopt;
    }
    // Entries are counted from 0 in messages.
    int index = 0;
    long long objects = 0, bodies = 0, opponents = 0;
    for (auto& entry : doc["pieces"]) {
        std::string where = fileName + ": entry " + std::to_string(index);
        ++index;
        if (!entry.is_object() || !entry.contains("prefab") || !entry["prefab"].is_string()) {
            error = where + ": needs a \"prefab\" name";
            return std::nullopt;
        }
        std::string prefab = entry["prefab"].get<std::string>();
        where += " (" + shown(prefab) + ")";
        const PieceKind* kind = PieceCatalog::find(prefab);
        if (!kind) {
            error = where + ": unknown prefab '" + shown(prefab) + "'";
            return std::nullopt;
        }
        // After both rule loops this holds every declared field, given or defaulted, which is what
        // lets the unknown-field test below simply ask whether a key is in it.
        nlohmann::json values = nlohmann::json::object();
        auto take = [&](const FieldRule& rule) -> bool {
            if (!entry.contains(rule.name)) {
                if (rule.required) {
                    error = where + ": missing field '" + rule.name + "'";
                    return false;
                }
                // Defaults skip checkValue, so a rule's author must supply one of the right type.
                values[rule.name] = rule.defaultValue;
                return true;
            }
            std::string fault = checkValue(rule, entry[rule.name]);
            if (!fault.empty()) {
                error = where + ": field '" + rule.name + "' " + fault;
                return false;
            }
            values[rule.name] = entry[rule.name];
            return true;
        };
        for (auto& rule : commonFields())
            if (!take(rule)) return std::nullopt;
        for (auto& rule : kind->fields)
            if (!take(rule)) return std::nullopt;
        for (auto& [key, v] : entry.items()) {
            if (key == "prefab" || values.contains(key)) continue;
            error = where + ": unknown field '" + shown(key) + "'";
            return std::nullopt;
        }
        PlacedPiece piece;
        piece.kind = kind;
        piece.position = toVec3(values["position"]);
        piece.rotation = toVec3(values["rotation"]);
        piece.name = values["name"].get<std::string>();
        piece.args = PieceArgs(std::move(values));
        // Must follow the move into piece.args: the cost function reads the checked settings from
        // there, and values is no longer usable.
        const PieceCost cost = kind->costOf(piece.args);
        objects += cost.objects;
        bodies += cost.bodies;
        opponents += cost.opponents;
        layout.pieces.push_back(std::move(piece));
    }
    // Checked on the whole file, so that the one line says how much it asks for.
    auto over = [&](long long asked, long long limit, const char* what) {
        // Reaching a limit exactly is allowed: 2000 opponents pass, 2001 do not.
        if (asked <= limit) return false;
        error = fileName + ": the level would build " + std::to_string(asked) + " " + what +
                "; a level may build at most " + std::to_string(limit);
        return true;
    };
    // Stops at the first limit exceeded, so one error is set. For example, 2001 pieces of default
    // cost ask for 48024 objects, which is within bounds, but 20010 bodies, which is refused.
    if (over(opponents, LevelLimits::opponents, "opponents") || over(objects, LevelLimits::objects, "objects") ||
        over(bodies, LevelLimits::bodies, "physics bodies"))
        return std::nullopt;
    return layout;
}

std::optional<LevelLayout> loadLevelFile(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as stored, so the size limit and reported offsets match the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // One byte past the limit is enough for parseLevel to refuse the file.
    std::string text(maxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer sets the eof and fail bits in normal use, so only bad()
    // signals a real read error.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return parseLevel(text, path, error);
}

void placePieces(const LevelLayout& layout, Transform* parent) {
    for (const PlacedPiece& p : layout.pieces) {
        // One scope per piece, open until the end of the iteration, so the name, parent and pose
        // are set before it closes.
        ConstructionScope building;
        GameObject* g = p.kind->build(p.args);
        // A builder may return null; that piece is skipped and the rest are still placed.
        if (!g) continue;
        if (!p.name.empty()) g->name = p.name;
        if (parent) g->transform().setParent(parent, false);
        // Replaces whatever pose the builder gave the root, so an offset a kind needs belongs on a
        // child object.
        g->transform().setPosition(p.position);
        g->transform().setRotation(math::euler(p.rotation));
    }
}

} // namespace spin
