#pragma once
// The parameters that travel with every analytics event. The activity receives them as compact
// JSON text with "page_location" first, so they go through ordered_json, never a sorted object.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

struct EventParams {
    std::string page_location;
    std::string type;

    EventParams() = default;
    EventParams(std::string _page, std::string _type)
        : page_location(std::move(_page)), type(std::move(_type)) {}
};

inline void to_json(nlohmann::ordered_json& j, const EventParams& p) {
    j = nlohmann::ordered_json{{"page_location", p.page_location}, {"type", p.type}};
}

inline void from_json(const nlohmann::ordered_json& j, EventParams& p) {
    j.at("page_location").get_to(p.page_location);
    j.at("type").get_to(p.type);
}
