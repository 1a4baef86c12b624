// complex/QMath2.h: the circular and hyperbolic functions.
//
// All eight are guarded: any fault inside makes the result ComplexOverflow, and
// none of them ever raises. They rest on SinhCosh, whose own failure value
// (1e11 for both outputs) the caller computes on with.
#pragma once

#include "complex/QMath.h"

namespace orbitula {

/// sinh and cosh of t; both 1e11 when e^t / 2 is 0 or any step faults. Never raises.
void SinhCosh(double t, double& sinh, double& cosh);

void CSin(const TComplex& z, TComplex& result);
void CCos(const TComplex& z, TComplex& result);
void CTan(const TComplex& z, TComplex& result);
void CCotan(const TComplex& z, TComplex& result);
void CSinh(const TComplex& z, TComplex& result);
void CCosh(const TComplex& z, TComplex& result);
void CTanh(const TComplex& z, TComplex& result);
void CCotanh(const TComplex& z, TComplex& result);

}  // namespace orbitula
