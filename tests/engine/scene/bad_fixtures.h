// The bad asset files of the fixtures and what the refusal of each must say.
#pragma once

#include <string>
#include <vector>

// One row per bad file: folder and name together give its path, as scenes and UnknownField give
// scenes/UnknownField.json. The same path opens the expected message, so renaming a fixture means
// changing both.
struct BadFixture {
    const char* folder;  // scenes, templates or data
    const char* name;
    std::vector<std::string> says;  // every part must appear in the one message
};

// Inline with a local static, so every source file that includes this shares one table, built on
// the first call and valid until the program ends; callers may keep the reference.
inline const std::vector<BadFixture>& badFixtures() {
    // The misspelt cuont is the unknown field being tested and must stay. Broken has its own row
    // and is also the cause inside UsesBrokenTemplate, whose message repeats the template's path
    // and reason, so both rows change together.
    static const std::vector<BadFixture> table = {
        {"scenes",
         "UnknownComponent",
         {"scenes/UnknownComponent.json: objects[0].components[0].type: ",
          "unknown component type \"NoSuchThing\""}},
        {"scenes",
         "UnknownField",
         {"scenes/UnknownField.json: objects[0].components[0].fields.cuont: ",
          "DriverProbe has no field \"cuont\""}},
        {"scenes",
         "ReadOnlyField",
         {"scenes/ReadOnlyField.json: objects[0].components[0].fields._updates: ", "read-only"}},
        {"scenes",
         "WrongKind",
         {"scenes/WrongKind.json: objects[0].components[0].fields.count: ",
          "expected a whole number"}},
        {"scenes",
         "DanglingReference",
         {"scenes/DanglingReference.json: objects[0].components[0].fields.target.id: ",
          "dangling reference", "\"nobody\""}},
        {"scenes",
         "DuplicateId",
         {"scenes/DuplicateId.json: objects[1].children[0].id: ", "duplicate id \"x\"",
          "first given at objects[0].id"}},
        {"scenes",
         "UnknownLayer",
         {"scenes/UnknownLayer.json: objects[0].layer: ", "unknown layer \"Nowhere\""}},
        {"scenes",
         "UnknownOperation",
         {"scenes/UnknownOperation.json: objects[0].components[0].fields.relay[0].op: ",
          "no bindable operation \"Explode\""}},
        {"scenes",
         "WrongArgument",
         {"scenes/WrongArgument.json: objects[0].components[0].fields.relay[0].arg: ",
          "SetCount takes int"}},
        {"scenes",
         "ExtraArgument",
         {"scenes/ExtraArgument.json: objects[0].components[0].fields.relay[0].arg: ",
          "Bump takes no argument"}},
        {"scenes",
         "HugeArgument",
         {"scenes/HugeArgument.json: objects[0].components[0].fields.relay[0].arg: ",
          "SetCount takes int"}},
        {"scenes",
         "ShortArgumentList",
         {"scenes/ShortArgumentList.json: objects[0].components[0].fields.relay[0].args: ",
          "Arrange takes (int, vector2, vector3, colour, object)"}},
        {"scenes",
         "WrongArgumentInList",
         {"scenes/WrongArgumentInList.json: objects[0].components[0].fields.relay[0].args[2]: ",
          "Arrange takes (int, vector2, vector3, colour, object)"}},
        {"scenes", "NotJson", {"scenes/NotJson.json: line 2, column ", "not valid JSON"}},
        {"scenes",
         "UsesBrokenTemplate",
         {"scenes/UsesBrokenTemplate.json: objects[0].components[0].fields.target.template: ",
          "templates/Broken.json: components[0].fields.flag: expected a bool"}},
        {"templates",
         "Broken",
         {"templates/Broken.json: components[0].fields.flag: expected a bool"}},
        {"data",
         "Mystery",
         {"data/Mystery.json: type: ", "unknown data asset type \"NoSuchTable\""}},
    };
    return table;
}
