/*
 * Creates the view; its behaviour comes from ScrollView unchanged.
 */
#include "engine/ui/list_view.hpp"

namespace engine {

Ref<ListView> ListView::create() { return makeObject<ListView>(); }

}  // namespace engine
