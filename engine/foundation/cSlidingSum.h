#pragma once
// A queue of float samples whose sum is kept at or under a limit by dropping
// the oldest ones. The count is the owner's (how many periods it keeps).

#include <deque>

class cSlidingSum
{
public:
    cSlidingSum(float limit, int count) : m_limit(limit), m_count(count) {}

    void Add(float sample) { m_samples.push_back(sample); }
    float GetSum() const;
    // Drops the oldest samples while the sum exceeds the limit; stops when the
    // queue is empty, so a negative limit empties it.
    void Trim();
    // Adds x to the newest sample and trims; nothing without samples.
    void AddToLast(float x);

    float GetLimit() const { return m_limit; }
    int GetCount() const { return m_count; }
    const std::deque<float>& GetSamples() const { return m_samples; }
    void Clear() { m_samples.clear(); }

private:
    float m_limit;
    int m_count;
    std::deque<float> m_samples;
};
