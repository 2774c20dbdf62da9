// Building objects from descriptions: structure first, fields once every object exists.
#include "engine/scene/object_reader.h"

#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace engine {

namespace {
// `j` must be an object, since it.key() throws on an array; callers check that first. The first
// key outside `keys` is refused, with the accepted names in the error, so a misspelt key cannot
// pass unnoticed.
void onlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& path,
              const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : keys) ok = ok || it.key() == k;
        if (ok) continue;
        std::string expected = std::string("unknown key in ") + what + "; expected one of";
        for (const char* k : keys) expected += std::string(" \"") + k + "\"";
        LoadContext::fail(path.empty() ? it.key() : path + "." + it.key(), expected);
    }
}

// At the top of a document `path` is empty, so "name" stays "name" rather than ".name"; below it,
// "objects[0]" and "name" give "objects[0].name".
std::string at(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

// The key must be present: the const operator[] does not insert a missing one, and looking one up
// is undefined. Callers ask contains() first.
std::string stringOf(const Json& desc, const char* key, const std::string& path) {
    const Json& v = desc[key];
    if (!v.is_string()) LoadContext::fail(at(path, key), "expected a string");
    return v.get<std::string>();
}
}  // namespace

ObjectReader::ObjectReader(World& world, AssetStore& store)
    : world_(world), store_(store), ctx_(store, true) {}

// Builds all objects, then sets the queued fields. A LoadError thrown part-way leaves the objects
// made so far in the world; nothing here takes them back.
void ObjectReader::readScene(const Json& doc) {
    // Must be set before the first createObject, because copyTemplate refuses to work without it.
    // Nothing sets it back, so a template needs a reader that has not read a scene.
    inScene_ = true;
    if (!doc.is_object()) LoadContext::fail("(top)", "expected an object {\"objects\": [...]}");
    onlyKeys(doc, {"objects"}, "", "a scene");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        LoadContext::fail("objects", "expected an array of objects");
    const Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        createObject(objects[i], "objects[" + std::to_string(i) + "]", nullptr);
    // Has to run before this returns: the queued entries point into `doc`, which the caller owns.
    fillFields();
}

// `root` is made by the caller, so only its contents are read here. The empty path makes errors
// name keys from the top of the file. Children still go through createObject, where inScene_ being
// false refuses copies of templates.
void ObjectReader::readTemplate(const Json& doc, GameObject& root) {
    readObject(doc, "", root);
    fillFields();
}

// Chooses between the two forms of an object: a description with "template" becomes a copy, and
// one without it becomes a new object filled by readObject. With a null `parent` the object is a
// root of the scene.
GameObject& ObjectReader::createObject(const Json& desc, const std::string& path,
                                       Transform* parent) {
    if (!desc.is_object())
        LoadContext::fail(path, "expected an object description {\"name\", ...}");
    if (desc.contains("template")) return copyTemplate(desc, path, parent);
    const std::string name = desc.contains("name") ? stringOf(desc, "name", path) : "GameObject";
    GameObject& object = world_.createObject(name, parent);
    readObject(desc, path, object);
    return object;
}

// Clones the template's object, then lays the description's own values over the clone. Name, id,
// active and transform take effect at once; field values are queued for fillFields like those of
// ordinary components.
GameObject& ObjectReader::copyTemplate(const Json& desc, const std::string& path,
                                       Transform* parent) {
    // A template holding copies of templates could copy itself while half built.
    if (!inScene_)
        LoadContext::fail(at(path, "template"),
                          "a template file cannot hold copies of templates; name it as a "
                          "reference {\"template\": \"Name\"} instead");
    // There is no "components" or "children" here: a copy may override what its template has but
    // not add to it.
    onlyKeys(desc, {"template", "name", "id", "active", "transform", "fields"}, path,
             "a copy of a template");
    const std::string templateName = stringOf(desc, "template", path);
    std::string error;
    GameObject* original = store_.templateObject(templateName, error);
    if (!original) LoadContext::fail(at(path, "template"), "unknown template: " + error);
    GameObject& copy = world_.instantiate(*original, parent);
    if (desc.contains("name")) copy.setName(stringOf(desc, "name", path));
    // Ids are registered while the structure is built, so all of them are known to ctx_ before
    // fillFields reads the first field through it.
    if (desc.contains("id")) ctx_.addId(stringOf(desc, "id", path), copy, at(path, "id"));
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) LoadContext::fail(at(path, "active"), "expected a bool");
        copy.setActive(desc["active"].get<bool>());
    }
    if (desc.contains("transform"))
        readTransform(desc["transform"], at(path, "transform"), copy.transform());
    if (desc.contains("fields")) {
        const Json& fields = desc["fields"];
        const std::string p = at(path, "fields");
        if (!fields.is_object())
            LoadContext::fail(p, "expected {\"ComponentType\": {\"field\": value}}");
        // Each key names a component type that the copy must already have. With "Type" as the key,
        // the queued path is "objects[0].fields.Type", and setFields adds the field's name to it.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            Component* target = nullptr;
            for (const auto& c : copy.components())
                if (c->typeInfo().name == it.key()) target = c.get();
            if (!target)
                LoadContext::fail(p + "." + it.key(), "the template \"" + templateName +
                                                          "\" has no component " + it.key());
            if (!it->is_object())
                LoadContext::fail(p + "." + it.key(), "expected an object of field values by name");
            pending_.push_back({target, &target->typeInfo(), &it.value(), p + "." + it.key()});
        }
    }
    return copy;
}

// Fills an object that already exists, for both createObject and readTemplate. Components are
// attached at once with their fields queued, and children recurse through createObject.
void ObjectReader::readObject(const Json& desc, const std::string& path, GameObject& object) {
    if (!desc.is_object())
        LoadContext::fail(path.empty() ? "(top)" : path,
                          "expected an object description {\"name\", ...}");
    // "template" is not accepted here, which also refuses a template file whose top object is
    // itself a copy.
    onlyKeys(desc, {"name", "id", "tag", "layer", "active", "transform", "components", "children"},
             path, "an object");
    // createObject has already used the name, but a template's root arrives without passing
    // through it, so the name is set here too.
    if (desc.contains("name")) object.setName(stringOf(desc, "name", path));
    if (desc.contains("id")) ctx_.addId(stringOf(desc, "id", path), object, at(path, "id"));
    if (desc.contains("tag")) object.setTag(stringOf(desc, "tag", path));
    if (desc.contains("layer")) {
        const std::string layer = stringOf(desc, "layer", path);
        // Files give layers by name only. With a table holding "UI": 5, the text "UI" sets layer
        // 5; a name not in the table is an error, not a default.
        auto n = store_.layers().number(layer);
        if (!n)
            LoadContext::fail(at(path, "layer"), "unknown layer \"" + layer +
                                                     "\" (the layers are named in layers.json)");
        object.setLayer(*n);
    }
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) LoadContext::fail(at(path, "active"), "expected a bool");
        object.setActive(desc["active"].get<bool>());
    }
    if (desc.contains("transform"))
        readTransform(desc["transform"], at(path, "transform"), object.transform());
    if (desc.contains("components")) {
        const Json& list = desc["components"];
        const std::string p = at(path, "components");
        if (!list.is_array()) LoadContext::fail(p, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i)
            readComponent(list[i], p + "[" + std::to_string(i) + "]", object);
    }
    if (desc.contains("children")) {
        const Json& list = desc["children"];
        const std::string p = at(path, "children");
        if (!list.is_array()) LoadContext::fail(p, "expected an array of objects");
        // Paths grow with the nesting, so the third child of the first object is reported as
        // "objects[0].children[2]".
        for (std::size_t i = 0; i < list.size(); ++i)
            createObject(list[i], p + "[" + std::to_string(i) + "]", &object.transform());
    }
}

// Only the keys present are set, so a copy of a template keeps the template's values for the rest.
// These are set at once, not queued.
void ObjectReader::readTransform(const Json& desc, const std::string& path, Transform& t) {
    if (!desc.is_object())
        LoadContext::fail(path, "expected {\"localPosition\", \"localRotation\", \"localScale\"}");
    onlyKeys(desc, {"localPosition", "localRotation", "localScale"}, path, "a transform");
    if (desc.contains("localPosition")) {
        glm::vec3 v{0};
        FieldCodec<glm::vec3>::fromJson(v, desc["localPosition"], ctx_, path + ".localPosition");
        t.setLocalPosition(v);
    }
    if (desc.contains("localRotation")) {
        // The identity rotation, in glm's w, x, y, z order.
        glm::quat q{1, 0, 0, 0};
        FieldCodec<glm::quat>::fromJson(q, desc["localRotation"], ctx_, path + ".localRotation");
        t.setLocalRotation(q);
    }
    if (desc.contains("localScale")) {
        glm::vec3 v{1};
        FieldCodec<glm::vec3>::fromJson(v, desc["localScale"], ctx_, path + ".localScale");
        t.setLocalScale(v);
    }
}

// Settles the type completely before attaching anything, so a refused type adds no component to
// the object. "enabled" applies at once, while "fields" waits for fillFields.
void ObjectReader::readComponent(const Json& desc, const std::string& path, GameObject& object) {
    if (!desc.is_object())
        LoadContext::fail(path, "expected a component {\"type\": \"Name\", \"fields\": {...}}");
    onlyKeys(desc, {"type", "enabled", "fields"}, path, "a component");
    if (!desc.contains("type") || !desc["type"].is_string())
        LoadContext::fail(path + ".type", "expected the component's type name");
    const std::string typeName = desc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) LoadContext::fail(path + ".type", "unknown component type \"" + typeName + "\"");
    // The registry holds data asset types as well as components, so finding the name is not
    // enough.
    if (type->kind != TypeKind::Component)
        LoadContext::fail(path + ".type",
                          "\"" + typeName + "\" is a data asset type, not a component");
    if (type->type == typeid(Transform))
        LoadContext::fail(path + ".type",
                          "every object has its Transform already; give it as \"transform\"");
    if (!type->create)
        LoadContext::fail(path + ".type", "\"" + typeName + "\" is abstract and cannot be created");
    Component& c = object.addComponent(*type);
    if (desc.contains("enabled")) {
        if (!desc["enabled"].is_boolean()) LoadContext::fail(path + ".enabled", "expected a bool");
        c.setEnabled(desc["enabled"].get<bool>());
    }
    if (desc.contains("fields")) {
        if (!desc["fields"].is_object())
            LoadContext::fail(path + ".fields", "expected an object of field values by name");
        // Stores a pointer into the document, not a copy, so the document must stay alive and
        // unchanged until fillFields has run.
        pending_.push_back({&c, type, &desc["fields"], path + ".fields"});
    }
}

void ObjectReader::fillFields() {
    // The queue is emptied before any field is set, so a LoadError from setFields leaves no
    // pointers into the document behind in pending_.
    std::vector<Pending> pending = std::move(pending_);
    pending_.clear();
    for (const Pending& p : pending) setFields(*p.component, *p.type, *p.fields, ctx_, p.path);
}

// Fields not named in `fields` keep the value they have. The first bad name or value throws, and
// fields set before it stay set. It is static and takes its context as a parameter, so callers
// without an ObjectReader can use it.
void ObjectReader::setFields(Reflected& target, const TypeInfo& type, const Json& fields,
                             LoadContext& ctx, const std::string& path) {
    if (!fields.is_object()) LoadContext::fail(path, "expected an object of field values by name");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string p = path + "." + it.key();
        const FieldInfo* f = type.findField(it.key());
        if (!f) LoadContext::fail(p, type.name + " has no field \"" + it.key() + "\"");
        // A field can be registered without being settable, either marked read-only or lacking a
        // fromJson; both get the same refusal.
        if (f->readOnly || !f->fromJson)
            LoadContext::fail(p, "the field \"" + it.key() + "\" of " + type.name +
                                     " is read-only: private state is never set from a file");
        f->fromJson(target, it.value(), ctx, p);
    }
}

}  // namespace engine
