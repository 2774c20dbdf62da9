// Folding a chain of base scenes into one scene, innermost base first.
#include "engine/scene/scene_base.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/contexts.h"
#include "engine/reflect/type_info.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Deeper than any sensible family of levels; keeps a runaway chain from eating the stack.
constexpr std::size_t kMaxBaseDepth = 32;

// A refusal already prefixed with the file it belongs to.
struct ComposeError {
    std::string message;
};

// Used only to name files in errors; the reading itself goes through the SceneFileReader.
std::string fileOf(const std::string& name) {
    return "scenes/" + name + ".json";
}

// `j` must be an object. Stops at the first unknown key and lists the accepted ones in the error.
void onlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& path,
              const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            continue;
        std::string expected = std::string("unknown key in ") + what + "; expected one of";
        for (const char* k : keys) expected += std::string(" \"") + k + "\"";
        LoadContext::fail(path.empty() ? it.key() : path + "." + it.key(), expected);
    }
}

// Searches depth first, testing each object before its children, and answers the first match or
// null. The pointer goes into `objects`, so adding to or erasing from the arrays can invalidate
// it.
Json* findById(Json& objects, const std::string& id) {
    if (!objects.is_array()) return nullptr;
    for (Json& o : objects) {
        if (!o.is_object()) continue;
        if (auto it = o.find("id"); it != o.end() && it->is_string() && *it == id) return &o;
        if (auto it = o.find("children"); it != o.end())
            if (Json* found = findById(*it, id)) return found;
    }
    return nullptr;
}

// Erases the first match in the same order as findById, along with everything under it.
bool removeById(Json& objects, const std::string& id) {
    if (!objects.is_array()) return false;
    for (auto o = objects.begin(); o != objects.end(); ++o) {
        if (!o->is_object()) continue;
        if (auto it = o->find("id"); it != o->end() && it->is_string() && *it == id) {
            objects.erase(o);
            // Returns at once, because erasing has invalidated the loop's iterators.
            return true;
        }
        if (auto it = o->find("children"); it != o->end() && removeById(*it, id)) return true;
    }
    return false;
}

// Replaces whole field values and leaves the component's other fields alone. If the base has {"a":
// 1, "b": 2} and the change gives {"b": 3}, the result is {"a": 1, "b": 3}; a value that is itself
// an object is not merged.
void changeFields(Json& target, const Json& fields, const std::string& path) {
    if (!fields.is_object())
        LoadContext::fail(path, "expected {\"ComponentType\": {\"field\": value}}");
    for (auto comp = fields.begin(); comp != fields.end(); ++comp) {
        const std::string p = path + "." + comp.key();
        if (!comp->is_object()) LoadContext::fail(p, "expected an object of field values by name");
        if (target.contains("template")) {
            // A copy of a template: its reader knows the template and checks these names.
            Json& own = target["fields"][comp.key()];
            // Assigning through operator[] creates "fields" and the type's entry when the copy had
            // none.
            for (auto f = comp->begin(); f != comp->end(); ++f) own[f.key()] = f.value();
            continue;
        }
        Json* component = nullptr;
        if (auto list = target.find("components"); list != target.end() && list->is_array())
            for (Json& c : *list)
                if (c.is_object() && c.value("type", std::string()) == comp.key()) {
                    component = &c;
                    break;
                }
        if (!component)
            LoadContext::fail(p, "the object \"" + target.value("name", std::string("?")) +
                                     "\" has no component " + comp.key());
        const TypeInfo* type = TypeRegistry::instance().find(comp.key());
        for (auto f = comp->begin(); f != comp->end(); ++f) {
            // A type the registry does not know skips this check; ObjectReader refuses the type
            // itself when it reads the component.
            if (type && !type->findField(f.key()))
                LoadContext::fail(p + "." + f.key(),
                                  comp.key() + " has no field \"" + f.key() + "\"");
            (*component)["fields"][f.key()] = f.value();
        }
    }
}

// Edits the base's object in place. "id" and "components" are not accepted, so a change can
// neither rename an object nor give it new components.
void applyChange(Json& target, const Json& change, const std::string& path) {
    if (!change.is_object())
        LoadContext::fail(path, "expected a change {\"fields\", \"active\", \"transform\", ...}");
    onlyKeys(change, {"name", "active", "tag", "layer", "transform", "fields", "children"}, path,
             "a change");
    // Copied without checking their types; ObjectReader does that when it reads the finished
    // scene.
    for (const char* key : {"name", "active", "tag", "layer"})
        if (change.contains(key)) target[key] = change[key];
    if (change.contains("transform")) {
        const Json& t = change["transform"];
        if (!t.is_object())
            LoadContext::fail(path + ".transform",
                              "expected {\"localPosition\", \"localRotation\", \"localScale\"}");
        // Merged key by key, so a change that gives only "localPosition" keeps the base's rotation
        // and scale. ObjectReader refuses unknown keys later.
        for (auto it = t.begin(); it != t.end(); ++it) target["transform"][it.key()] = it.value();
    }
    if (change.contains("fields")) changeFields(target, change["fields"], path + ".fields");
    if (change.contains("children")) {
        const Json& added = change["children"];
        if (!added.is_array())
            LoadContext::fail(path + ".children", "expected an array of objects");
        for (const Json& c : added) target["children"].push_back(c);
    }
}

// A document that is not an object counts as having no base, so composeScene passes it on
// untouched for the scene's reader to refuse.
bool hasBase(const Json& doc) {
    return doc.is_object() && doc.contains("base");
}

// `doc`, which names a base, with its chain of bases folded in.
Json compose(const std::string& name, const Json& doc, const SceneFileReader& read,
             std::vector<std::string>& chain) {
    // Declared outside the try block because it must keep the base document alive through the
    // recursive call below, which only holds a reference to it.
    std::shared_ptr<const Json> baseDoc;
    std::string baseName;
    try {
        onlyKeys(doc, {"base", "changes", "remove", "objects"}, "", "a scene built on a base");
        if (!doc["base"].is_string()) LoadContext::fail("base", "expected the base scene's name");
        baseName = doc["base"].get<std::string>();
        // `chain` holds the scene asked for and the bases being worked on. If A builds on B and B
        // on A, the chain is A, B when A comes up again, and the error reads "A -> B -> A".
        if (std::find(chain.begin(), chain.end(), baseName) != chain.end()) {
            std::string cycle;
            for (const std::string& n : chain) cycle += n + " -> ";
            LoadContext::fail("base", "a cycle of bases: " + cycle + baseName);
        }
        // The chain counts the starting scene too: with 32 names in it, the last of them may not
        // name a further base.
        if (chain.size() >= kMaxBaseDepth)
            LoadContext::fail("base",
                              "bases nested more than " + std::to_string(kMaxBaseDepth) + " deep");
        std::string why;
        if (!read(baseName, baseDoc, why))
            LoadContext::fail("base", "unknown base scene \"" + baseName + "\" (" + why + ")");
    } catch (const LoadError& e) {
        // Rethrown as ComposeError, which the LoadError handlers do not match, so the message
        // carries only the file whose text is at fault.
        throw ComposeError{fileOf(name) + ": " + e.what()};
    }
    Json scene;
    if (hasBase(*baseDoc)) {
        chain.push_back(baseName);
        // Called outside the try blocks, since errors from deeper files already carry their own
        // file name. Push and pop keep the chain equal to the path being followed.
        scene = compose(baseName, *baseDoc, read, chain);
        chain.pop_back();
    } else {
        scene = *baseDoc;  // the one copy: the changes below are made to it
    }
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            LoadContext::fail("base", "the base scene \"" + baseName + "\" has no objects array");
        Json& objects = scene["objects"];
        // The order matters: changes, then removals, then additions. Removing first would make a
        // change to a removed object fail, and adding last means this file's own "objects" cannot
        // be reached by its "changes" or "remove".
        if (doc.contains("changes")) {
            const Json& changes = doc["changes"];
            if (!changes.is_object())
                LoadContext::fail("changes", "expected {\"objectId\": {...change...}}");
            for (auto it = changes.begin(); it != changes.end(); ++it) {
                // Looked up afresh for each change, because an earlier one may have added children
                // and moved the objects in their array.
                Json* target = findById(objects, it.key());
                if (!target)
                    LoadContext::fail("changes." + it.key(),
                                      "the base has no object with the id \"" + it.key() + "\"");
                applyChange(*target, it.value(), "changes." + it.key());
            }
        }
        if (doc.contains("remove")) {
            const Json& remove = doc["remove"];
            if (!remove.is_array()) LoadContext::fail("remove", "expected an array of ids");
            for (std::size_t i = 0; i < remove.size(); ++i) {
                const std::string p = "remove[" + std::to_string(i) + "]";
                if (!remove[i].is_string()) LoadContext::fail(p, "expected an id");
                if (!removeById(objects, remove[i].get<std::string>()))
                    LoadContext::fail(p, "the base has no object with the id \"" +
                                             remove[i].get<std::string>() + "\"");
            }
        }
        if (doc.contains("objects")) {
            if (!doc["objects"].is_array())
                LoadContext::fail("objects", "expected an array of objects");
            for (const Json& o : doc["objects"]) objects.push_back(o);
        }
    } catch (const LoadError& e) {
        throw ComposeError{fileOf(name) + ": " + e.what()};
    }
    return scene;
}

}  // namespace

bool composeScene(const std::string& name, std::shared_ptr<const Json>& doc,
                  const SceneFileReader& read, std::string& error) {
    // Without a base the caller keeps the same shared document, with no copy made.
    if (!hasBase(*doc)) return true;
    try {
        std::vector<std::string> chain{name};
        // `doc` is replaced only once composing has succeeded, so after a failure it still points
        // to the original document.
        doc = std::make_shared<const Json>(compose(name, *doc, read, chain));
        return true;
    } catch (const ComposeError& e) {
        error = e.message;
        return false;
    }
}

}  // namespace engine
