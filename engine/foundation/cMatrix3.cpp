/*
 * Drops the z row and z column; the 4x4's row 3 supplies the translation.
 */
#include "foundation/cMatrix3.h"

void cMatrix3::FromMatrix4(const cMatrix4& mat)
{
    m[0][0] = mat.m[0][0];
    m[0][1] = mat.m[0][1];
    m[0][2] = 0.0f;
    m[1][0] = mat.m[1][0];
    m[1][1] = mat.m[1][1];
    m[1][2] = 0.0f;
    m[2][0] = mat.m[3][0];
    m[2][1] = mat.m[3][1];
    m[2][2] = 1.0f;
}
