#pragma once
// A class's class-wide (static) fields, each spelled once, in one list the class writes as rows
// X(kind, type, name, value a freshly started process has):
//
//   #define CONSTANTSS_CLASS_WIDE(X)  (each row ends its line with a backslash)
//     X(field, bool, isGamePaused, false)
//     X(field, bool, isAdPlaying, false)
//
// The same list declares the fields (TG_CLASS_WIDE_DECLARE inside the class: inline statics, so
// there is no separate definition to forget), puts them back as a new process has them
// (TG_CLASS_WIDE_RESTORE in restore_statics) and names them to the scenario runner
// (TG_CLASS_WIDE_REFLECT in reflect_static, over its Reflector `r`).
//
// The kind says how a row is restored and named:
//   field   its start value is assigned back; named to scenarios by its own name
//   hidden  its start value is assigned back; not named (a singleton, a stored callback)
// A class may define further kinds beside its list, as two macros
// TG_CLASS_WIDE_RESTORE_<kind>(name, value) and TG_CLASS_WIDE_REFLECT_<kind>(name).
// The file that expands TG_CLASS_WIDE_REFLECT includes engine/reflect.h.

#define TG_CLASS_WIDE_DECLARE(kind, type, name, ...) static inline type name = __VA_ARGS__;
#define TG_CLASS_WIDE_RESTORE(kind, type, name, ...) TG_CLASS_WIDE_RESTORE_##kind(name, __VA_ARGS__)
#define TG_CLASS_WIDE_REFLECT(kind, type, name, ...) TG_CLASS_WIDE_REFLECT_##kind(name)

#define TG_CLASS_WIDE_RESTORE_field(name, ...) name = __VA_ARGS__;
#define TG_CLASS_WIDE_REFLECT_field(name) r.field(#name, name);
#define TG_CLASS_WIDE_RESTORE_hidden(name, ...) name = __VA_ARGS__;
#define TG_CLASS_WIDE_REFLECT_hidden(name)
