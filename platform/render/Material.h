#pragma once
// Surface settings shared by every renderer that uses the same material, so a
// change to a shared material (a road glowing on a jump) reaches them all.
// MeshRenderer::material() makes a renderer its own copy when one object must
// change alone (a brick flashing on touch).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiTexture.h"

namespace spin {

enum class BlendMode {
    Opaque,      // writes depth, drawn first
    Transparent, // alpha blended, drawn back to front after the opaque pass
    Additive,    // adds its colour, drawn with the transparent pass
};

class Material {
public:
    // Names of the colour properties the renderer reads; the glow name is the
    // one property the glow effect takes from every material.
    static constexpr std::string_view colorProperty = "_Color";
    static constexpr std::string_view glowColorProperty = "_GlowColor";

    Material() = default;
    explicit Material(Color c, std::string n = "Material") : name(std::move(n)), color(c) {}

    std::string name = "Material";
    Color color = Color::white();
    // Picture multiplied into the colour by the mesh's uvs; none is plain colour.
    TextureHandle texture;
    // Colour this surface feeds into the camera's bloom, scaled by its alpha;
    // clear (the default) adds nothing.
    Color glowColor = Color::clear();
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;       // ignore the light: flat colour (signs, sky props)
    bool doubleSided = false; // draw back faces too
    float specular = 0.25f;   // strength of the light's highlight
    float shininess = 24;     // tightness of the highlight
    bool fog = true;          // fades into the fog colour with distance

    // Shader-style access by property name. Unknown names are kept so that a
    // later get returns what was set, but they do not change the drawing.
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    bool hasProperty(std::string_view property) const;

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

private:
    std::vector<std::pair<std::string, Color>> extra_;
};

using MaterialHandle = std::shared_ptr<Material>;

} // namespace spin
