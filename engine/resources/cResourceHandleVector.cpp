/*
 * Gives back one reference per non-null handle; the vector's destructor does so for its whole
 * contents.
 */
#include "resources/cResourceHandleVector.h"

#include "resources/cResourceManager.h"

void ReleaseResourceRange(cResource* const* begin, cResource* const* end)
{
    for (cResource* const* handle = begin; handle != end; ++handle)
        if (*handle)
            cResourceManager::ReleaseResource(*handle);
}

cResourceHandleVector::~cResourceHandleVector()
{
    ReleaseResourceRange(data(), data() + size());
}
