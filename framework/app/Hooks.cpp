/*
 * Holds the process's one hook table, built empty on first use.
 */
#include "framework/app/Hooks.h"

namespace framework {

Hooks& Hooks::shared() {
    static Hooks hooks;
    return hooks;
}

}  // namespace framework
