/*
 * Creates touch listeners through makeObject, handing the caller a Ref.
 */
#include "engine/input/touch.hpp"

namespace engine {

Ref<TouchListener> TouchListener::create() { return makeObject<TouchListener>(); }

}  // namespace engine
