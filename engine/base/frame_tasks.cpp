#include "engine/base/frame_tasks.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& tasks() {
    static std::vector<std::pair<std::string, std::function<void()>>> list;
    return list;
}
}  // namespace

void FrameTasks::add(const std::string& name, std::function<void()> fn) {
    for (auto& [key, task] : tasks())
        if (key == name) { task = std::move(fn); return; }
    tasks().emplace_back(name, std::move(fn));
}

void FrameTasks::remove(const std::string& name) {
    auto& list = tasks();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == name) { list.erase(it); return; }
}

void FrameTasks::runAll() {
    // A task may register or remove tasks: run a copy.
    auto copy = tasks();
    for (auto& [name, task] : copy) task();
}

}  // namespace engine
