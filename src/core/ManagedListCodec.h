// Scene files give a shared price list as a JSON array of numbers.
#pragma once

#include <memory>
#include <string>

#include "core/ManagedList.h"
#include "engine/reflect/field_codec.h"

template <>
struct engine::FieldCodec<std::shared_ptr<Tovik::Common::ManagedList>> {
    using Ptr = std::shared_ptr<Tovik::Common::ManagedList>;
    static const char* kindName() { return "list of float"; }
    static Json toJson(const Ptr& list, const WriteContext&) {
        Json a = Json::array();
        if (list)
            for (std::size_t i = 0; i < list->Count(); ++i) a.push_back((*list)[i]);
        return a;
    }
    static void fromJson(Ptr& list, const Json& j, LoadContext&, const std::string& p) {
        if (!j.is_array()) LoadContext::fail(p, "expected an array of numbers");
        std::vector<float> values;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number())
                LoadContext::fail(p + "[" + std::to_string(i) + "]", "expected a number");
            values.push_back(j[i].get<float>());
        }
        list = std::make_shared<Tovik::Common::ManagedList>(std::move(values));
    }
    // A copy owns a list of its own: two game states never share one by accident.
    static void copy(const Ptr& s, Ptr& d, const CloneMap&) {
        d = s ? std::make_shared<Tovik::Common::ManagedList>(*s) : nullptr;
    }
};
