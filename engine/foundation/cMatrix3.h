#pragma once

#include "foundation/cMatrix4.h"

// 3x3 matrix, row by row: a 2D affine transform (third column 0, 0, 1).
struct cMatrix3
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // Rows (m00, m01, 0), (m10, m11, 0), (m30, m31, 1) of the 4x4 matrix.
    void FromMatrix4(const cMatrix4& mat);
};
