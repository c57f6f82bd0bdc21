#include "engine/content/content_json.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// The JSON path of the first place nested deeper than the limit, or empty when none is. Walks
// with a stack of its own, since the tree may be as deep as the text is long.
std::string tooDeep(const Json& root) {
    struct Item {
        const Json* node;
        int depth;
        std::string key; // the step from the parent
    };
    std::vector<Item> todo{{&root, 0, ""}};
    std::vector<std::string> path; // steps to the item being looked at
    while (!todo.empty()) {
        Item item = std::move(todo.back());
        todo.pop_back();
        path.resize(static_cast<std::size_t>(item.depth > 0 ? item.depth - 1 : 0));
        if (item.depth > 0) path.push_back(std::move(item.key));
        if (item.depth >= kContentJsonDepth && item.node->is_structured()) {
            std::string at;
            for (auto& step : path)
                at += "/" + step;
            return at.empty() ? "/" : at;
        }
        if (item.node->is_object())
            for (auto& [key, value] : item.node->items())
                todo.push_back({&value, item.depth + 1, key});
        else if (item.node->is_array())
            for (std::size_t i = 0; i < item.node->size(); ++i)
                todo.push_back({&(*item.node)[i], item.depth + 1, std::to_string(i)});
    }
    return "";
}
} // namespace

Json parseContentJson(const std::string& text, const std::string& file) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number too large for a double
        throw ContentError(file, "", std::string("expected valid JSON: ") + e.what());
    }
    if (std::string at = tooDeep(j); !at.empty())
        throw ContentError(file, at,
                           "expected lists and objects nested at most " + std::to_string(kContentJsonDepth) +
                               " deep");
    return j;
}

} // namespace engine
