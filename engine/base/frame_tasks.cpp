#include "engine/base/frame_tasks.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {
using TaskList = std::vector<std::pair<std::string, std::function<void()>>>;

TaskList& tasks() {
    static TaskList list;
    return list;
}

std::function<void()>* findTask(const std::string& name) {
    for (auto& [key, task] : tasks())
        if (key == name) return &task;
    return nullptr;
}
}  // namespace

void FrameTasks::add(const std::string& name, std::function<void()> fn) {
    if (std::function<void()>* task = findTask(name)) {
        *task = std::move(fn);
        return;
    }
    tasks().emplace_back(name, std::move(fn));
}

void FrameTasks::remove(const std::string& name) {
    auto& list = tasks();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == name) { list.erase(it); return; }
}

void FrameTasks::runAll() {
    // A task may add or remove tasks (itself included). Walk the names listed now and
    // skip any removed meanwhile: a service that removed its task may be gone already.
    std::vector<std::string> names;
    names.reserve(tasks().size());
    for (const auto& entry : tasks()) names.push_back(entry.first);
    for (const std::string& name : names) {
        std::function<void()>* task = findTask(name);
        if (!task || !*task) continue;
        // Call a copy: the task may replace or remove its own entry while it runs.
        std::function<void()> call = *task;
        call();
    }
}

}  // namespace engine
