#include "particles/cBillboardBasis.h"

cBillboardBasis cBillboardBasis::Build(const cVector3& right, const cVector3& up, const cVector3& look,
                                       const cVector3& eye) {
  cBillboardBasis basis;
  basis.m_right = right;
  basis.m_up = up;
  basis.m_look = look;
  basis.m_eye = eye;
  basis.m_corners = {-right - up, up - right, right + up, right - up};
  return basis;
}
