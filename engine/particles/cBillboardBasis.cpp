#include "particles/cBillboardBasis.h"

#include "foundation/cMatrix4.h"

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

cBillboardBasis cBillboardBasis::FromView(const cMatrix4& view) {
  const auto column = [&view](int c) { return cVector3(view.m[0][c], view.m[1][c], view.m[2][c]); };
  return Build(column(0), column(1), column(2), column(3));
}
