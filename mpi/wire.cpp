/*
 * Turns integers, monomial orders and polynomial systems into one flat byte string and back.
 * Nothing in the bytes names a field or its type, so a reader must ask for values in the order
 * they were written, and a change to one side needs the same change on the other. Larger values
 * are built from a few primitives: 8-byte words, counted lists of 4-byte numbers, and big integers
 * with a sign and a length. Images have a short form that leaves out the exponents when both ends
 * already hold them in a reference image.
 */
#include "mpi/wire.h"

#include <cstring>
#include <stdexcept>

namespace groebner::mpi {

namespace {

// Compares exponents only, polynomial by polynomial and in order: the coefficients differ from
// prime to prime, while the short form of an image needs just the same terms in the same places.
bool sameTerms(const std::vector<f4::ModularPolynomial>& a,
               const std::vector<f4::ModularPolynomial>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].exponents != b[k].exponents)
            return false;
    return true;
}

}  // namespace

// Lowest byte first by shifting, so the bytes do not depend on the machine's own byte order: 300
// becomes 44, 1 and six zeros.
void Writer::word(std::uint64_t value) {
    char bytes[8];
    for (int k = 0; k < 8; ++k)
        bytes[k] = static_cast<char>((value >> (8 * k)) & 0xff);
    bytes_.append(bytes, 8);
}

// The count takes 8 bytes but each value only 4, so three values take 8 + 12 = 20 bytes; an empty
// list is just its count.
void Writer::words(const std::vector<std::uint32_t>& values) {
    word(values.size());
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 4 * values.size());
    // Taken after the resize, which may move the buffer; that is why the old end is kept as an
    // offset and not as a pointer.
    char* out = bytes_.data() + at;
    for (std::uint32_t value : values)
        for (int k = 0; k < 4; ++k)
            *out++ = static_cast<char>((value >> (8 * k)) & 0xff);
}

// Sign and magnitude apart, since mpz_export ignores the sign: -300 is the word 1, the length word
// 2, then the bytes 44 and 1.
void Writer::integer(const mpz_class& value) {
    // Bits rounded up to whole bytes: 300 has 9 bits, so (9 + 7) / 8 = 2.
    const std::size_t count = (mpz_sizeinbase(value.get_mpz_t(), 2) + 7) / 8;
    word(static_cast<std::uint64_t>(sgn(value) < 0));
    word(count);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + count);
    std::size_t written = 0;
    if (sgn(value) != 0)
        mpz_export(bytes_.data() + at, &written, -1, 1, -1, 0, value.get_mpz_t());
    bytes_.resize(at + written);
    if (written != count && sgn(value) != 0)
        throw std::logic_error("wire: integer export size");
}

void Writer::text(const std::string& value) {
    word(value.size());
    bytes_ += value;
}

namespace {

// A degree-first order is a block order, after its weights if any,
// homogenized over the variables its blocks cover (further variables are
// compared lexicographically).
MonomialOrder orderOf(std::vector<MonomialOrder::Block> blocks,
                      std::vector<std::uint32_t> weights, bool degreeFirst) {
    // The number of variables is not passed in: the sum of the block sizes gives what
    // homogenized() needs, so blocks of 2 and 3 variables cover 5.
    unsigned covered = 0;
    for (const auto& block : blocks)
        covered += block.count;
    MonomialOrder order = MonomialOrder::ofBlocks(std::move(blocks));
    if (!weights.empty())
        order = MonomialOrder::weighted(std::move(weights), order);
    return degreeFirst ? order.homogenized(covered) : order;
}

}  // namespace

void Writer::order(const MonomialOrder& order, unsigned variables) {
    const auto blocks = order.blocks(variables);
    // Rebuilds the order just as the reader will and compares, before a byte is written: an order
    // that would arrive as a different one throws here rather than changing the computation on
    // another rank.
    if (orderOf(blocks, order.weights(), order.degreeFirst()) != order)
        throw std::logic_error("wire: an order that its blocks do not describe");
    word(order.degreeFirst());
    word(order.weights().size());
    for (const std::uint32_t weight : order.weights())
        word(weight);
    word(blocks.size());
    for (const auto& block : blocks) {
        word(static_cast<std::uint64_t>(block.kind));
        word(block.count);
    }
}

void Writer::system(const modular::IntegerSystem& system) {
    word(system.variables);
    order(system.order, system.variables);
    polynomials(system.polynomials);
}

void Writer::polynomials(const std::vector<modular::IntegerPolynomial>& polynomials) {
    word(polynomials.size());
    for (const auto& polynomial : polynomials) {
        words(polynomial.exponents);
        // Coefficients vary in length, so they go one by one after their count, unlike the
        // exponents, which fit the fixed 4-byte list.
        word(polynomial.coefficients.size());
        for (const auto& coefficient : polynomial.coefficients)
            integer(coefficient);
    }
}

void Writer::modularPolynomials(const std::vector<f4::ModularPolynomial>& polynomials) {
    word(polynomials.size());
    for (const auto& polynomial : polynomials) {
        words(polynomial.exponents);
        words(polynomial.coefficients);
    }
}

const char* Reader::take(std::size_t count) {
    // Written as a subtraction because at_ never passes the end, whereas at_ + count could wrap
    // around for a huge count from a broken message.
    if (count > bytes_.size() - at_)
        throw std::logic_error("wire: a message ends too early");
    const char* at = bytes_.data() + at_;
    at_ += count;
    return at;
}

std::uint64_t Reader::word() {
    // Read as unsigned, so that a byte of 128 or more does not turn negative when widened.
    const auto* bytes = reinterpret_cast<const unsigned char*>(take(8));
    std::uint64_t value = 0;
    for (int k = 0; k < 8; ++k)
        value |= std::uint64_t{bytes[k]} << (8 * k);
    return value;
}

std::vector<std::uint32_t> Reader::words() {
    const std::uint64_t count = word();
    // Dividing what remains, not multiplying the count, keeps 4 * count from overflowing, and a
    // false count is refused before the vector is allocated.
    if (count > (bytes_.size() - at_) / 4)
        throw std::logic_error("wire: a message ends too early");
    const auto* bytes = reinterpret_cast<const unsigned char*>(take(4 * count));
    std::vector<std::uint32_t> values(count);
    for (auto& value : values) {
        value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        bytes += 4;
    }
    return values;
}

mpz_class Reader::integer() {
    const bool negative = word() != 0;
    const std::uint64_t count = word();
    const char* bytes = take(count);
    mpz_class value;
    if (count > 0)
        mpz_import(value.get_mpz_t(), count, -1, 1, -1, 0, bytes);
    if (negative)
        value = -value;
    return value;
}

std::string Reader::text() {
    const std::uint64_t count = word();
    return std::string(take(count), count);
}

MonomialOrder Reader::order() {
    const bool degreeFirst = word() != 0;
    std::vector<std::uint32_t> weights(word());
    for (auto& weight : weights)
        weight = static_cast<std::uint32_t>(word());
    // Each block carries its own size, so the order can be rebuilt without being told the number
    // of variables.
    std::vector<MonomialOrder::Block> blocks(word());
    for (auto& block : blocks) {
        block.kind = static_cast<MonomialOrder::Kind>(word());
        block.count = static_cast<unsigned>(word());
    }
    return orderOf(std::move(blocks), std::move(weights), degreeFirst);
}

modular::IntegerSystem Reader::system() {
    modular::IntegerSystem system;
    system.variables = static_cast<unsigned>(word());
    system.order = order();
    system.polynomials = polynomials();
    return system;
}

std::vector<modular::IntegerPolynomial> Reader::polynomials() {
    std::vector<modular::IntegerPolynomial> polynomials(word());
    for (auto& polynomial : polynomials) {
        polynomial.exponents = words();
        polynomial.coefficients.resize(word());
        for (auto& coefficient : polynomial.coefficients)
            coefficient = integer();
    }
    return polynomials;
}

std::vector<f4::ModularPolynomial> Reader::modularPolynomials() {
    std::vector<f4::ModularPolynomial> polynomials(word());
    for (auto& polynomial : polynomials) {
        polynomial.exponents = words();
        polynomial.coefficients = words();
    }
    return polynomials;
}

// The reader must hold the same reference, since the short form says only that the terms match,
// not which they are; a null reference forces the full form.
void writeImage(Writer& out, const std::vector<f4::ModularPolynomial>& image,
                const std::vector<f4::ModularPolynomial>* reference) {
    const bool compact = reference != nullptr && sameTerms(image, *reference);
    out.word(compact);
    if (!compact) {
        out.modularPolynomials(image);
        return;
    }
    // One list for the whole image, without the lengths of its parts: polynomials of 3 and 2 terms
    // give 5 coefficients, which the reader splits by the reference's own lengths.
    std::vector<std::uint32_t> coefficients;
    for (const auto& polynomial : image)
        coefficients.insert(coefficients.end(), polynomial.coefficients.begin(),
                            polynomial.coefficients.end());
    out.words(coefficients);
}

std::vector<f4::ModularPolynomial> readImage(Reader& in,
                                             const std::vector<f4::ModularPolynomial>* reference) {
    if (in.word() == 0)
        return in.modularPolynomials();
    // A short image cannot be restored without its terms, so an epoch the caller has no reference
    // for ends in an error, while a full image is read whatever the reference.
    if (reference == nullptr)
        throw std::logic_error("wire: an image on terms that this process does not hold");
    const std::vector<std::uint32_t> coefficients = in.words();
    // A copy, since the reference serves later images too: its exponents stay and its coefficients
    // are overwritten below.
    std::vector<f4::ModularPolynomial> image = *reference;
    std::size_t at = 0;
    for (auto& polynomial : image) {
        // Checked before the copy, which would otherwise read past the list when it holds fewer
        // coefficients than the reference has terms.
        if (polynomial.coefficients.size() > coefficients.size() - at)
            throw std::logic_error("wire: an image's coefficients do not fit its terms");
        std::memcpy(polynomial.coefficients.data(), coefficients.data() + at,
                    polynomial.coefficients.size() * sizeof(std::uint32_t));
        at += polynomial.coefficients.size();
    }
    return image;
}

}  // namespace groebner::mpi
