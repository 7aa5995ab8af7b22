/*
 * Screens an archive by its declared sizes alone, adding up what the accepted items would unpack
 * to. The first broken limit is written to m_message, and from then on both checks return false at
 * once, so the first reason is kept. A limit of 0 turns its check off.
 */
#include "fileformats/zip/zip_limits.h"

#include <algorithm>

bool kyZipLimitCheck::itemCount(std::uint64_t count)
{
    if (!m_message.empty())
        return false;
    if (m_limits.maxItems > 0 && count > m_limits.maxItems) {
        m_message = "The archive holds more than " + std::to_string(m_limits.maxItems) +
                    " items; the archive is not extracted.";
        return false;
    }
    return true;
}

bool kyZipLimitCheck::add(const std::string& name, std::uint64_t compressedBytes, std::uint64_t uncompressedBytes)
{
    if (!m_message.empty())
        return false;
    // A header that claims more compressed bytes than the file holds would
    // hide an item's true ratio.
    compressedBytes = std::min(compressedBytes, m_archiveBytes);
    // More than ratio times the compressed size, without overflow.
    const std::uint64_t ratio = m_limits.maxRatio;
    // With ratio 100 and 10 compressed bytes, 1000 bytes pass (quotient 10, remainder 0) and 1001
    // fail on the remainder.
    if (ratio > 0 && (uncompressedBytes / ratio > compressedBytes ||
                      (uncompressedBytes / ratio == compressedBytes && uncompressedBytes % ratio != 0))) {
        m_message = "The archive item \"" + name + "\" would expand to more than " + std::to_string(ratio) +
                    " times its compressed size; the archive is not extracted.";
        return false;
    }
    const std::uint64_t most = m_limits.maxTotalBytes;
    // The first test keeps the subtraction from wrapping below zero; m_total + uncompressedBytes
    // could overflow.
    if (most > 0 && (uncompressedBytes > most || m_total > most - uncompressedBytes)) {
        m_message =
            "The archive would expand to more than " + std::to_string(most) + " bytes; the archive is not extracted.";
        return false;
    }
    m_total += uncompressedBytes;
    return true;
}
