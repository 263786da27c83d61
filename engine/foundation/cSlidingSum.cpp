/*
 * Sums the queued samples afresh on every call and trims from the front.
 */
#include "foundation/cSlidingSum.h"

float cSlidingSum::GetSum() const
{
    float sum = 0.0f;
    for (float sample : m_samples)
        sum += sample;
    return sum;
}

void cSlidingSum::Trim()
{
    // Samples 4, 3, 2 with limit 5 lose only the 4.
    while (!m_samples.empty() && GetSum() > m_limit)
        m_samples.pop_front();
}

void cSlidingSum::AddToLast(float x)
{
    if (m_samples.empty())
        return;
    m_samples.back() += x;
    Trim();
}
