/*
 * Keeps a process-wide table from class name to class info, matched without regard to case, so a
 * name read from a description can be turned into its class. GetClass answers null for an unknown
 * name, while FindClass raises.
 */
#include "framework/classes/ClassRegistry.h"
#include "framework/classes/RegisteredClasses.h"

#include <unordered_map>

#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"

namespace {

// A function-local static is built on first use, so registrations from other static initializers
// find it ready.
std::unordered_map<String, TClass>& Registry() {
    static std::unordered_map<String, TClass> registry;  // keys upper-cased
    return registry;
}

}  // namespace

TClass TObjectClass() {
    static const TClassInfo info{L"TObject", nullptr, nullptr, nullptr};
    return &info;
}

void RegisterClass(TClass cls) {
    // emplace keeps an existing entry, so registering the same class again does nothing, but a
    // different class whose name differs only in case raises.
    if (Registry().emplace(UpperCase(cls->Name), cls).first->second != cls)
        throw EFilerError(Format(L"A class named %s is already registered", {String(cls->Name)}));
}

TClass GetClass(const String& name) {
    auto it = Registry().find(UpperCase(name));
    return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(const String& name) {
    TClass cls = GetClass(name);
    if (cls == nullptr) throw EClassNotFound(Format(L"Class %s not found", {name}));
    return cls;
}

std::vector<TClass> RegisteredClasses() {
    std::vector<TClass> classes;
    classes.reserve(Registry().size());
    for (const auto& entry : Registry()) classes.push_back(entry.second);
    return classes;
}
