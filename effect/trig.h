// Double-precision sine and cosine of our own, so that every platform and
// compiler computes the same bits (each within one unit in the last place).
#pragma once

double Sine(double x);
double Cosine(double x);
