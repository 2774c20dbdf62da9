// How the board's saved dictionary reads as a field: an array of [cell index, power] pairs in
// enumeration order, for the driver and the tests; it is never set from a file or copied.
#pragma once

#include <memory>

#include "core/ManagedDictionary.h"
#include "engine/reflect/field_codec.h"

template <>
struct engine::FieldCodec<std::shared_ptr<Tovik::Common::ManagedDictionary>> {
    using Dictionary = std::shared_ptr<Tovik::Common::ManagedDictionary>;
    static const char* kindName() { return "dictionary of int to int"; }
    static Json toJson(const Dictionary& d, const WriteContext&) {
        Json a = Json::array();
        if (d)
            for (const auto& [key, value] : d->Entries()) a.push_back(Json::array({key, value}));
        return a;
    }
    static void fromJson(Dictionary&, const Json&, LoadContext&, const std::string& p) {
        LoadContext::fail(p, "the saved board is not scene data");
    }
    static void copy(const Dictionary&, Dictionary& d, const CloneMap&) {
        d = std::make_shared<Tovik::Common::ManagedDictionary>();
    }
};
