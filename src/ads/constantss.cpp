/*
 * Resets and reflects the class-wide switches from one shared field list.
 */
#include "ads/constantss.h"

#include "engine/reflect.h"

void Constantss::restore_statics() {
  CONSTANTSS_CLASS_WIDE(TG_CLASS_WIDE_RESTORE)
}

void Constantss::reflect_static(engine::Reflector& r) {
  CONSTANTSS_CLASS_WIDE(TG_CLASS_WIDE_REFLECT)
}
