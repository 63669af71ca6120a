#pragma once

// What a state's bindings offer the scripts, read back from the registration itself: every class with its bases,
// every function, method and property with its overloads in Lua terms and the line each binding documents it with.
// The script reference is written from this, so it names exactly what is registered.
#include "script/module.h"
#include "script/state.h"

#include <string>
#include <vector>

namespace kv::script {

struct BoundMember {
    enum class Kind { Function, Method, Property, StaticProperty };
    std::string name;
    Kind kind = Kind::Function;
    std::vector<SignatureText> overloads;  // functions and methods
    std::string type;                      // properties: the type read, or else the type written
    bool readable = false, writable = false;
    std::vector<std::string> docs;  // each overload's or accessor's line, as given, without repeats
};

/// A class, or a module table with functions of its own ("Util"; "" for the global table).
struct BoundTable {
    std::string path;  // "ZuravodadO.ByteBuffer"
    bool isClass = false;
    bool engineObject = false;
    std::vector<std::string> bases;  // full names; every engine class has Object at least
    std::string doc;
    std::vector<BoundMember> members;  // by name
};

/// Every class and module table that has bindings, ordered by path; registered classes are named by their full
/// name wherever a signature mentions them, and other native types as "any".
std::vector<BoundTable> ListBindings(const State& state);

}  // namespace kv::script
