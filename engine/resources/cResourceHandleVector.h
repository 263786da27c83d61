#pragma once
// Raw resource handles that each hold one counted reference, released
// together when the vector goes.

#include <vector>

class cResource;

// Releases every non-null handle of [begin, end) to the resource manager.
void ReleaseResourceRange(cResource* const* begin, cResource* const* end);

class cResourceHandleVector : public std::vector<cResource*>
{
public:
    cResourceHandleVector() = default;
    ~cResourceHandleVector();
    // Each handle is one reference: copies would release it twice.
    cResourceHandleVector(const cResourceHandleVector&) = delete;
    cResourceHandleVector& operator=(const cResourceHandleVector&) = delete;
};
