/*
 * Keeps a list of the living stores, which enter it on construction and leave on destruction, so
 * that one call clears them all.
 */
#include "designer/support/KeptPages.h"

#include <algorithm>
#include <vector>

namespace designer {

namespace {

std::vector<KeptPageStore*>& Stores() {
    // The first store's constructor creates this list, so it outlives even stores that are static
    // objects.
    static std::vector<KeptPageStore*> stores;
    return stores;
}

} // namespace

KeptPageStore::KeptPageStore() {
    Stores().push_back(this);
}

KeptPageStore::~KeptPageStore() {
    std::erase(Stores(), this);
}

void ForgetKeptPages() {
    for (KeptPageStore* store : Stores())
        store->Clear();
}

} // namespace designer
