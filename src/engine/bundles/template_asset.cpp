/*
 * Turns a template or scene document into a flat plan of objects and builds scene objects from
 * that plan as often as asked. CheckObjectTree tests the JSON alone and must have passed first, as
 * the planning reads members without testing them. AddDocumentPlans then flattens the tree and
 * looks up component types, and FieldReader converts field values, either merely to check them or,
 * in Build, to set them. MakeObjectTree resolves the asset references and hands the plan to the
 * asset, which shares it read-only. The plan points into the JSON document it was made from, so
 * that document must stay unchanged.
 */
#include "engine/bundles/template_asset.h"

#include "base/error.h"
#include "engine/bundles/json_values.h"
#include "engine/bundles/model_source.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/tree_builder.h"

#include <algorithm>
#include <map>

namespace kv::engine {

/// What a template or scene builds, checked against the component types when it was loaded.
struct ObjectTreePlan {
    // value points into the JSON document the plan was made from: the plan's own copy in
    // MakeObjectTree, the caller's in CheckObjectTreeFields.
    struct Field {
        const FieldInfo* info;
        const Json* value;
        std::string place;
    };
    struct ComponentPlan {
        const ComponentType* type;
        std::vector<Field> fields;
    };
    // path joins the names from the root down, as in Bag/Cell, and is used in messages. The
    // position, euler and scale given here hold for a node that leaves them out.
    struct ObjectPlan {
        std::string name, tag, path;
        int layer = 0;
        bool active = true;
        Vector3 position{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1};
        int parent = -1;  // index of an earlier object; -1 for a root
        std::vector<ComponentPlan> components;
        const Json* model = nullptr;  // the reference of the model placed below the object
        std::string modelPlace;
    };

    std::string origin;  // the bundle and asset, for errors
    // Field::value, ObjectPlan::model and the keys of assets are addresses inside this document.
    // It must be filled before planning and left alone afterwards; a copied plan would still point
    // into the first one.
    Json document;
    std::vector<ObjectPlan> objects;  // depth first, parents before children
    // Maps an id to an index in objects. Build makes its scene objects in the same order, so the
    // index also finds the built object.
    std::map<std::string, size_t> ids;
    std::map<const Json*, AssetPtr> assets;  // the resolved asset of each reference of the document
};

namespace {

[[noreturn]] void Fail(const std::string& place, std::string_view problem) {
    throw Error("at {}: {}", place.empty() ? "/" : place, problem);
}

bool IsObjectRef(const Json& value) { return value.is_object() && value.contains("object"); }

// ids is shared by the whole walk, over all roots of a scene, and gathers each id with the place
// that uses it, so an id may not repeat even across roots. The walk goes down once per level of
// children, a depth that ParseJson has limited for the documents it reads.
void CheckNode(const Json& node, const std::string& place, std::map<std::string, std::string>& ids) {
    if (!node.is_object()) Fail(place, "a scene object is a JSON object");
    CheckKeys(
        node,
        {"name", "id", "active", "layer", "tag", "position", "rotation", "scale", "model", "components", "children"},
        place);
    if (node.contains("model") && !IsAssetRef(node["model"]))
        Fail(Below(place, "model"), "needs a model reference {\"asset\": NAME}");
    if (!node.contains("name") || !node["name"].is_string()) Fail(Below(place, "name"), "needs the object's name");
    if (node.contains("id")) {
        if (!node["id"].is_string() || node["id"].get<std::string>().empty()) Fail(Below(place, "id"), "needs a text");
        if (!ids.emplace(node["id"].get<std::string>(), place).second)
            Fail(Below(place, "id"), fmt::format("id '{}' is used twice", node["id"].get<std::string>()));
    }
    if (node.contains("active") && !node["active"].is_boolean()) Fail(Below(place, "active"), "needs true or false");
    if (node.contains("tag") && !node["tag"].is_string()) Fail(Below(place, "tag"), "needs a text");
    // The integer test comes first, so 3.0 is refused as well as 3.5. An unsigned number too large
    // for int64_t turns negative in get and fails the lower bound.
    if (node.contains("layer") &&
        (!node["layer"].is_number_integer() || node["layer"].get<int64_t>() < 0 || node["layer"].get<int64_t>() > 31))
        Fail(Below(place, "layer"), "needs a layer from 0 to 31");
    for (auto key : {"position", "rotation", "scale"})
        if (node.contains(key)) ReadNumbers(node[key], 3, 3, Below(place, key));
    if (node.contains("components")) {
        const Json& components = node["components"];
        if (!components.is_array()) Fail(Below(place, "components"), "needs an array of components");
        for (size_t i = 0; i < components.size(); ++i) {
            std::string at = Below(Below(place, "components"), i);
            const Json& component = components[i];
            if (!component.is_object()) Fail(at, "a component is a JSON object");
            CheckKeys(component, {"type", "fields"}, at);
            if (!component.contains("type") || !component["type"].is_string())
                Fail(Below(at, "type"), "needs the component type's name");
            if (component.contains("fields") && !component["fields"].is_object())
                Fail(Below(at, "fields"), "needs an object of fields");
        }
    }
    if (node.contains("children")) {
        const Json& children = node["children"];
        if (!children.is_array()) Fail(Below(place, "children"), "needs an array of scene objects");
        for (size_t i = 0; i < children.size(); ++i) CheckNode(children[i], Below(Below(place, "children"), i), ids);
    }
}

// A pass of its own after CheckNode, as a reference may name an object that comes later in the
// document; ids must be complete. It tests that the component name is a text, while ReadObject
// finds out whether the type exists.
void CheckObjectRefs(const Json& value, const std::string& place, const std::map<std::string, std::string>& ids) {
    if (IsObjectRef(value)) {
        CheckKeys(value, {"object", "component"}, place);
        if (!value["object"].is_string() || !ids.count(value["object"].get<std::string>()))
            Fail(Below(place, "object"), "names no object of this tree");
        if (value.contains("component") && !value["component"].is_string())
            Fail(Below(place, "component"), "needs the component type's name");
    } else if (value.is_object() && !IsAssetRef(value)) {
        for (auto& [key, member] : value.items()) CheckObjectRefs(member, Below(place, key), ids);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) CheckObjectRefs(value[i], Below(place, i), ids);
    }
}

// Adds the node and then its children, so the plan is depth first. It needs a node that CheckNode
// has passed: name and type are read without a test. An unknown component type or field ends the
// planning with an error.
void AddPlans(ObjectTreePlan& plan, const Json& node, const std::string& place, int parent,
              const ComponentTypes& types) {
    ObjectTreePlan::ObjectPlan object;
    object.name = node["name"].get<std::string>();
    object.path = parent < 0 ? object.name : plan.objects[parent].path + "/" + object.name;
    object.parent = parent;
    object.active = node.value("active", true);
    object.layer = node.value("layer", 0);
    object.tag = node.value("tag", std::string("Untagged"));
    if (node.contains("position")) object.position = Vector3(ReadNumbers(node["position"], 3, 3, place));
    if (node.contains("rotation")) object.euler = Vector3(ReadNumbers(node["rotation"], 3, 3, place));
    if (node.contains("scale")) object.scale = Vector3(ReadNumbers(node["scale"], 3, 3, place));
    if (node.contains("model")) {
        object.model = &node["model"];
        object.modelPlace = Below(place, "model");
    }
    if (node.contains("components")) {
        const Json& components = node["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            std::string at = Below(Below(place, "components"), i);
            auto typeName = components[i]["type"].get<std::string>();
            const ComponentType* type = types.Find(typeName);
            if (!type)
                Fail(Below(at, "type"),
                     fmt::format("object '{}' has unknown component type '{}'", object.path, typeName));
            // An object has one transform, and Build makes it of the listed type, so a second one
            // would have no place. The transform may stand at any position in the list.
            if (type->isTransform && std::any_of(object.components.begin(), object.components.end(),
                                                 [](auto& listed) { return listed.type->isTransform; }))
                Fail(Below(at, "type"), fmt::format("object '{}' lists a second transform", object.path));
            ObjectTreePlan::ComponentPlan component{type, {}};
            if (components[i].contains("fields")) {
                for (auto& [fieldName, value] : components[i]["fields"].items()) {
                    const FieldInfo* info = type->FindField(fieldName);
                    if (!info)
                        Fail(Below(Below(at, "fields"), fieldName),
                             fmt::format("component '{}' has no field '{}'", typeName, fieldName));
                    // value refers to the node inside the document, so its address stays good
                    // after the loop. nlohmann::json keeps members sorted by name, so fields are
                    // listed, and later set, by name and not as written.
                    component.fields.push_back({info, &value, Below(Below(at, "fields"), fieldName)});
                }
            }
            object.components.push_back(std::move(component));
        }
    }
    // The id is noted before the object is added, so size() is the index the object is about to
    // get.
    if (node.contains("id")) plan.ids[node["id"].get<std::string>()] = plan.objects.size();
    // The object goes in before its children, since they read its path through the parent index.
    // An index is passed and not a reference, as the growing vector may move its elements.
    plan.objects.push_back(std::move(object));
    int self = static_cast<int>(plan.objects.size()) - 1;
    if (node.contains("children")) {
        const Json& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i)
            AddPlans(plan, children[i], Below(Below(place, "children"), i), self, types);
    }
}

/// Turns a field's JSON into the value kind its field holds (the kind of its current value). Without built objects
/// it only checks that the JSON fits the kind, and references stay empty.
class FieldReader {
public:
    // objects is null for a check alone; otherwise it holds the built objects in the order of
    // plan.objects. The reader keeps references, so the plan, the list and the types must outlive
    // it.
    FieldReader(const ObjectTreePlan& plan, const std::vector<SceneObject*>* objects, const ComponentTypes& types)
        : m_plan(plan), m_objects(objects), m_types(types) {}

    // The sample's value is not used; visit merely picks the ReadAs instance for the alternative
    // it holds.
    FieldValue Read(const Json& value, const FieldValue& sample) const {
        return std::visit([&](const auto& kind) { return ReadAs(value, kind); }, sample);
    }

private:
    template <class K>
    FieldValue ReadAs(const Json& value, const K&) const {
        if constexpr (std::is_same_v<K, std::monostate>) {
            throw Error("the field cannot be set from a template");
        } else if constexpr (std::is_same_v<K, bool>) {
            if (!value.is_boolean()) throw Error("needs true or false");
            return value.get<bool>();
        } else if constexpr (std::is_same_v<K, int64_t>) {
            // A float is taken when cutting it to a whole number changes nothing: 3.0 gives 3,
            // while 3.5 is cut to 3 and refused.
            if (value.is_number_integer()) return value.get<int64_t>();
            if (value.is_number_float() &&
                value.get<double>() == static_cast<double>(static_cast<int64_t>(value.get<double>())))
                return static_cast<int64_t>(value.get<double>());
            throw Error("needs a whole number");
        } else if constexpr (std::is_same_v<K, double>) {
            if (!value.is_number()) throw Error("needs a number");
            return value.get<double>();
        } else if constexpr (std::is_same_v<K, std::string>) {
            if (!value.is_string()) throw Error("needs a text");
            return value.get<std::string>();
        } else if constexpr (std::is_same_v<K, Vector2>) {
            return Vector2(ReadNumbers(value, 2, 2, ""));
        } else if constexpr (std::is_same_v<K, Vector3>) {
            return Vector3(ReadNumbers(value, 3, 3, ""));
        } else if constexpr (std::is_same_v<K, Vector4>) {
            return ReadNumbers(value, 4, 4, "");
        } else if constexpr (std::is_same_v<K, Quaternion>) {
            Vector4 q = ReadNumbers(value, 4, 4, "");
            // The array is x, y, z, w, but the constructor is given w first: [0, 0, 0, 1] becomes
            // w = 1 with zeros, no rotation.
            return Quaternion(q.w, q.x, q.y, q.z);
        } else if constexpr (std::is_same_v<K, Color>) {
            Vector4 c = ReadNumbers(value, 3, 4, "");
            return Color{c.x, c.y, c.z, value.size() == 4 ? c.w : 1.0f};
        } else if constexpr (std::is_same_v<K, Ref<Object>>) {
            return ReadObject(value);
        } else if constexpr (std::is_same_v<K, AssetPtr>) {
            return ReadAsset(value);
        } else if constexpr (std::is_same_v<K, std::vector<std::string>>) {
            return ReadList<std::string>(value, [](const Json& item) {
                if (!item.is_string()) throw Error("needs an array of texts");
                return item.get<std::string>();
            });
        } else if constexpr (std::is_same_v<K, std::vector<double>>) {
            return ReadList<double>(value, [](const Json& item) {
                if (!item.is_number()) throw Error("needs an array of numbers");
                return item.get<double>();
            });
        } else if constexpr (std::is_same_v<K, std::vector<Ref<Object>>>) {
            return ReadList<Ref<Object>>(value, [this](const Json& item) { return ReadObject(item); });
        } else {
            // An alternative added to FieldValue without a branch above ends up here and stops the
            // compilation.
            static_assert(std::is_same_v<K, std::vector<AssetPtr>>);
            return ReadList<AssetPtr>(value, [this](const Json& item) { return ReadAsset(item); });
        }
    }

    template <class T, class F>
    static std::vector<T> ReadList(const Json& value, F read) {
        if (!value.is_array()) throw Error("needs an array");
        std::vector<T> items;
        // Items keep their order, and null references stay as empty entries, so positions match
        // the JSON. One unfit item refuses the whole list.
        for (auto& item : value) items.push_back(read(item));
        return items;
    }

    // The component's type name is looked up in both modes, so a check already finds an unknown
    // type, while whether the target has that component shows only with built objects.
    Ref<Object> ReadObject(const Json& value) const {
        if (value.is_null()) return {};
        if (!IsObjectRef(value)) throw Error("needs an object reference {\"object\": ID}");
        std::string typeName = value.contains("component") ? value["component"].get<std::string>() : "";
        // "Transform" is not looked up: it stands for whatever transform the object has, also a
        // listed one of another type. type stays null for it, and the object's transform is
        // returned below.
        const ComponentType* type = typeName.empty() || typeName == "Transform" ? nullptr : m_types.Find(typeName);
        if (!typeName.empty() && typeName != "Transform" && !type)
            throw Error("refers to unknown component type '{}'", typeName);
        if (!m_objects) return {};
        SceneObject* target = (*m_objects)[m_plan.ids.at(value["object"].get<std::string>())];
        if (typeName.empty()) return Ref<Object>(target);
        if (!type) return Ref<Object>(target->transform());
        // typeid compares the exact type, so a component derived from the named type does not
        // match. With several of the type, the first in components() is taken.
        for (auto& component : target->components())
            if (typeid(*component) == *type->type) return Ref<Object>(component.get());
        throw Error("refers to a '{}' that object '{}' does not have", typeName, target->name());
    }

    AssetPtr ReadAsset(const Json& value) const {
        if (value.is_null()) return {};
        // The lookup goes by the node's address, so value must be the node in the plan's document
        // and not a copy of it. In a check nothing is resolved, and a reference passes as empty.
        auto found = m_plan.assets.find(&value);
        if (found != m_plan.assets.end()) return found->second;
        if (!m_objects && IsAssetRef(value)) return {};
        throw Error("needs an asset reference {\"asset\": NAME}");
    }

    const ObjectTreePlan& m_plan;
    const std::vector<SceneObject*>* m_objects;
    const ComponentTypes& m_types;
};

// Wraps a bare problem into the full message, for example: at
// /children/0/components/0/fields/speed: field 'Mover.speed' of object 'Bag/Cell': needs a number.
[[noreturn]] void FieldUnfit(const ObjectTreePlan::Field& field, const ObjectTreePlan::ComponentPlan& component,
                             const ObjectTreePlan::ObjectPlan& object, const std::exception& problem) {
    throw Error("at {}: field '{}.{}' of object '{}': {}", field.place, component.type->name, field.info->name,
                object.path, problem.what());
}

/// The plans of a checked document's objects, whose places point into that document.
void AddDocumentPlans(ObjectTreePlan& plan, AssetKind kind, const Json& document, const ComponentTypes& types) {
    if (kind == AssetKind::Scene) {
        for (size_t i = 0; i < document["objects"].size(); ++i)
            AddPlans(plan, document["objects"][i], Below("/objects", i), -1, types);
    } else {
        AddPlans(plan, document, "", -1, types);
    }
}

// The transform type an object lists (a rect transform), or null for a plain transform.
const ComponentType* TransformTypeOf(const ObjectTreePlan::ObjectPlan& object) {
    for (auto& component : object.components)
        if (component.type->isTransform) return component.type;
    return nullptr;
}

/// Places the model an object names below it. A damaged model has logged its line and leaves the object empty.
void PlaceModel(const ObjectTreePlan& plan, const ObjectTreePlan::ObjectPlan& object, SceneObject& holder) {
    // MakeObjectTree has resolved every reference of the document, the model's among them, so at
    // finds this node's address.
    const AssetPtr& asset = plan.assets.at(object.model);
    if (!asset) return;
    auto model = std::dynamic_pointer_cast<ModelSource>(asset);
    if (!model)
        throw Error("at {}: object '{}' names asset '{}', which is not a model", object.modelPlace, object.path,
                    asset->name());
    model->PlaceUnder(holder);
}

/// Builds every object of the plan; returns the roots. Fields are set before any handler runs; nothing is left
/// behind when a field does not fit.
std::vector<SceneObject*> Build(const ObjectTreePlan& plan, Transform* parent) {
    auto& types = Engine::Current().Service<ComponentTypes>();
    TreeBuilder builder;
    std::vector<SceneObject*> objects;
    // components[i][c] belongs to plan.objects[i].components[c]. The transform therefore gets an
    // entry too, though AddObject has made it, or the indices below would slip.
    std::vector<std::vector<Component*>> components(plan.objects.size());
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        auto& object = plan.objects[i];
        // A parent comes earlier in the plan, so it has been built by now. Roots go below the
        // caller's parent, which is null for a scene.
        Transform* above = object.parent < 0 ? parent : &objects[object.parent]->transform();
        SceneObject& made = builder.AddObject(object.name, above, object.active, TransformTypeOf(object));
        made.SetLayer(object.layer);
        made.SetTag(object.tag);
        made.transform().SetLocalPosition(object.position);
        made.transform().SetLocalEulerAngles(object.euler);
        made.transform().SetLocalScale(object.scale);
        objects.push_back(&made);
        for (auto& component : object.components)
            components[i].push_back(component.type->isTransform ? &made.transform()
                                                                : &builder.AddComponent(made, *component.type));
        // Objects listed as children come later in the plan, so the model's nodes are in place
        // before them.
        if (object.model) PlaceModel(plan, object, made);
    }
    // Fields wait until all objects and components exist, since a reference may point to one that
    // comes later in the document.
    FieldReader reader(plan, &objects, types);
    for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t c = 0; c < components[i].size(); ++c) {
            auto& componentPlan = plan.objects[i].components[c];
            for (auto& field : componentPlan.fields) {
                try {
                    field.info->set(*components[i][c], reader.Read(*field.value, field.info->get(*components[i][c])));
                } catch (const std::exception& e) {
                    FieldUnfit(field, componentPlan, plan.objects[i], e);
                }
            }
        }
    }
    // Reached once all fields are set. An exception above skips it and leaves through the
    // builder's destructor.
    builder.Finish();
    return builder.roots();
}

}  // namespace

void CheckObjectTree(AssetKind kind, const Json& document) {
    std::map<std::string, std::string> ids;
    if (kind == AssetKind::Scene) {
        if (!document.is_object()) Fail("/", "a scene is a JSON object");
        CheckKeys(document, {"objects"}, "");
        if (!document.contains("objects") || !document["objects"].is_array())
            Fail("/objects", "needs an array of root objects");
        for (size_t i = 0; i < document["objects"].size(); ++i)
            CheckNode(document["objects"][i], Below("/objects", i), ids);
    } else {
        CheckNode(document, "", ids);
    }
    CheckObjectRefs(document, "", ids);
}

void CheckObjectTreeFields(AssetKind kind, const Json& document, const ComponentTypes& types) {
    // This plan's document stays empty: its pointers lead into the caller's document, which
    // outlives it. With no objects and no resolved assets the reader accepts asset references by
    // their form, and its results are dropped.
    ObjectTreePlan plan;
    AddDocumentPlans(plan, kind, document, types);
    FieldReader reader(plan, nullptr, types);
    for (auto& object : plan.objects) {
        for (auto& component : object.components) {
            // A fresh component's values give each field's kind.
            std::unique_ptr<Component> sample = component.type->make();
            for (auto& field : component.fields) {
                try {
                    reader.Read(*field.value, field.info->get(*sample));
                } catch (const std::exception& e) {
                    FieldUnfit(field, component, object, e);
                }
            }
        }
    }
}

AssetPtr MakeObjectTree(AssetKind kind, std::string name, const Json& document, const AssetResolver& resolve,
                        const ComponentTypes& types, std::string origin) {
    auto plan = std::make_shared<ObjectTreePlan>();
    plan->origin = std::move(origin);
    // The copy comes before the planning, so the plan's pointers lead into a document that lives
    // as long as the plan does, whatever becomes of the caller's.
    plan->document = document;
    const Json& kept = plan->document;
    AddDocumentPlans(*plan, kind, kept, types);
    // References are resolved here, once, so building needs no resolver and all instances share
    // the assets. An error from the resolver ends the loading.
    ForEachAssetRef(kept, [&](const Json& ref, const std::string& place) {
        try {
            plan->assets[&ref] = resolve(ReadAssetRef(ref, place));
        } catch (const std::exception& e) {
            std::string what = e.what();
            // Errors that begin with "at " already name a place, as those of ReadAssetRef do; the
            // rest get the reference's place in front.
            throw Error(what.starts_with("at ") ? what : fmt::format("at {}: {}", place, what));
        }
    });
    if (kind == AssetKind::Scene) return std::make_shared<SceneAsset>(std::move(name), std::move(plan));
    return std::make_shared<TemplateAsset>(std::move(name), std::move(plan));
}

TemplateAsset::TemplateAsset(std::string name, std::shared_ptr<const ObjectTreePlan> plan)
    : Asset(std::move(name)), m_plan(std::move(plan)) {}
TemplateAsset::~TemplateAsset() = default;

// Each call builds a new tree from the shared plan. A template has one root, so front() exists.
// Errors get the origin in front, as in: bundle 'ui/bag.ab', asset 'Cell': at /components/0/type.
SceneObject& TemplateAsset::Instantiate(Transform* parent) const {
    try {
        return *Build(*m_plan, parent).front();
    } catch (const std::exception& e) {
        throw Error("{}: {}", m_plan->origin, e.what());
    }
}

// The root is first in the plan, as AddPlans adds a node before its children.
const std::string& TemplateAsset::rootName() const { return m_plan->objects.front().name; }

SceneAsset::SceneAsset(std::string name, std::shared_ptr<const ObjectTreePlan> plan)
    : Asset(std::move(name)), m_plan(std::move(plan)) {}
SceneAsset::~SceneAsset() = default;

// The roots have no parent. A scene with an empty objects array passes the check, so there may be
// no root at all.
std::vector<Ref<SceneObject>> SceneAsset::Instantiate() const {
    try {
        std::vector<Ref<SceneObject>> roots;
        for (auto* root : Build(*m_plan, nullptr)) roots.emplace_back(root);
        return roots;
    } catch (const std::exception& e) {
        throw Error("{}: {}", m_plan->origin, e.what());
    }
}

}  // namespace kv::engine
