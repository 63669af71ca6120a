/*
 * Converts three kinds of list fields to and from the generic FieldValue. Encode widens the
 * elements to their common base or to plain numbers, and Decode checks each element while
 * narrowing it again. An unset value decodes to an empty list, and a value of the wrong kind ends
 * in ThrowFieldKind with the field's name.
 */
#pragma once

// How render components' list fields travel through templates and cloning: lists of assets and of object
// handles as the core's list kinds, point lists as flat number lists.
#include "engine/core/component_type.h"

namespace kv::engine {

template <class A>
struct FieldCodec<std::vector<std::shared_ptr<A>>> {
    static FieldValue Encode(const std::vector<std::shared_ptr<A>>& list) {
        // Each pointer converts to the base asset pointer and shares ownership, so the assets
        // themselves are not copied.
        return std::vector<AssetPtr>(list.begin(), list.end());
    }
    static std::vector<std::shared_ptr<A>> Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* list = std::get_if<std::vector<AssetPtr>>(&value);
        if (!list) ThrowFieldKind(field, "a list of assets");
        std::vector<std::shared_ptr<A>> typed;
        for (auto& asset : *list) {
            auto cast = std::dynamic_pointer_cast<A>(asset);
            // A null cast has two meanings: a null entry is kept, so later entries hold their
            // index, while an asset of another type is an error.
            if (asset && !cast) ThrowFieldKind(field, "a list of assets of another kind");
            typed.push_back(std::move(cast));
        }
        return typed;
    }
};

template <class C>
struct FieldCodec<std::vector<Ref<C>>> {
    static FieldValue Encode(const std::vector<Ref<C>>& list) {
        return std::vector<Ref<Object>>(list.begin(), list.end());
    }
    static std::vector<Ref<C>> Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* list = std::get_if<std::vector<Ref<Object>>>(&value);
        if (!list) ThrowFieldKind(field, "a list of object references");
        std::vector<Ref<C>> typed;
        for (auto& ref : *list) {
            // An empty reference is not dereferenced and decodes to an empty one in the same
            // place. Only a live target that is not a C is refused.
            auto* target = ref ? dynamic_cast<C*>(ref.get()) : nullptr;
            if (ref && !target) ThrowFieldKind(field, "references to another kind of object");
            typed.emplace_back(target);
        }
        return typed;
    }
};

template <>
struct FieldCodec<std::vector<Vector3>> {
    static FieldValue Encode(const std::vector<Vector3>& points) {
        std::vector<double> flat;
        // Points (1, 2, 3) and (4, 5, 6) become the six numbers 1 to 6 in that order, which Decode
        // reads back in threes.
        for (auto& p : points) flat.insert(flat.end(), {p.x, p.y, p.z});
        return flat;
    }
    static std::vector<Vector3> Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* flat = std::get_if<std::vector<double>>(&value);
        // The length check also keeps the loop below inside the list: 6 numbers give two points, 7
        // are refused.
        if (!flat || flat->size() % 3 != 0) ThrowFieldKind(field, "a list of x, y, z numbers");
        std::vector<Vector3> points;
        for (size_t i = 0; i < flat->size(); i += 3) points.emplace_back((*flat)[i], (*flat)[i + 1], (*flat)[i + 2]);
        return points;
    }
};

}  // namespace kv::engine
