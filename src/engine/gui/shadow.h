#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/graphic.h"

namespace kv::engine {

/// A mesh modifier that draws a copy of the graphic's mesh behind it, moved by a distance, in one colour.
class Shadow : public MeshModifier {
public:
    static void Describe(ComponentTypeBuilder<Shadow>& type) { DescribeShadow(type); }

    Color effectColor() const { return m_effectColor; }
    void SetEffectColor(Color color);
    Vector2 effectDistance() const { return m_effectDistance; }
    void SetEffectDistance(Vector2 distance);
    /// Multiply the effect's alpha by each vertex's own.
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(VertexHelper& mesh) override;

protected:
    template <class T>
    static void DescribeShadow(ComponentTypeBuilder<T>& type) {
        type.Field("effectColor", static_cast<Color T::*>(&T::m_effectColor))
            .Field("effectDistance", static_cast<Vector2 T::*>(&T::m_effectDistance))
            .Field("useGraphicAlpha", static_cast<bool T::*>(&T::m_useGraphicAlpha));
    }
    /// Adds a shifted copy of the original mesh in the effect colour.
    void AddShadowCopy(VertexHelper& mesh, const VertexHelper& original, Vector2 offset) const;

    Color m_effectColor{0, 0, 0, 0.5f};
    Vector2 m_effectDistance{1, -1};
    bool m_useGraphicAlpha = true;
};

/// A shadow in the four diagonal directions: an outline around the graphic.
class Outline final : public Shadow {
public:
    static void Describe(ComponentTypeBuilder<Outline>& type) { DescribeShadow(type); }
    void ModifyMesh(VertexHelper& mesh) override;
};

}  // namespace kv::engine
