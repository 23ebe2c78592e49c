/*
 * Builds and evaluates the compiled expression tree. Each node is a small object whose Eval reads
 * and writes the Machine, reaching variables, arrays and user functions by slot numbers fixed at
 * compile time. Numeric results that can overflow pass through CheckedNumber, and strings that can
 * grow pass through CheckedString, so each fault leaves as a BasicError raised by Fail. Array
 * elements are found or made by Element, which element nodes and statements share through
 * NumberElement and StringElement, while DIM goes through Dimension. The node classes sit in an
 * unnamed namespace, so other files build nodes only through the Make functions at the end.
 */
#include "basic/compiled/expressions.h"

#include "basic/program/basic_number.h"

#include <climits>
#include <cmath>

namespace {
// Comparisons give -1 for true and 0 for false. Since -1 has every bit set, NOT turns one into the
// other: NOT -1 is 0 and NOT 0 is -1.
double Truth(bool value) {
    return value ? -1.0 : 0.0;
}

// AND, OR and NOT work on the bits of whole numbers, as those BASICs did.
int32_t Bits(double value) {
    // A NaN fails both comparisons and so raises Overflow too. A fraction is truncated toward zero
    // by the cast, so 5.9 AND 3 is 5 AND 3, which is 1.
    if (!(value >= INT32_MIN && value <= INT32_MAX)) Fail(BasicErrorCode::Overflow);
    return static_cast<int32_t>(value);
}

class NumConst final : public NumExpr {
public:
    explicit NumConst(double value) : m_value(value) {}
    double Eval(Machine&) const override { return m_value; }

private:
    double m_value;
};

class NumVar final : public NumExpr {
public:
    explicit NumVar(int slot) : m_slot(slot) {}
    double Eval(Machine& m) const override { return m.numbers[m_slot]; }

private:
    int m_slot;
};

class NumArrayElement final : public NumExpr {
public:
    NumArrayElement(int slot, std::vector<NumPtr> indices)
        : m_slot(slot), m_indices(std::move(indices)) {}
    double Eval(Machine& m) const override { return NumberElement(m, m_slot, m_indices); }

private:
    int m_slot;
    std::vector<NumPtr> m_indices;
};

class Negate final : public NumExpr {
public:
    explicit Negate(NumPtr operand) : m_operand(std::move(operand)) {}
    double Eval(Machine& m) const override { return -m_operand->Eval(m); }

private:
    NumPtr m_operand;
};

class Not final : public NumExpr {
public:
    explicit Not(NumPtr operand) : m_operand(std::move(operand)) {}
    // The result is the bitwise complement of the truncated value, so NOT 6 is -7.
    double Eval(Machine& m) const override { return ~Bits(m_operand->Eval(m)); }

private:
    NumPtr m_operand;
};

// There is one class per operator, chosen by the template argument, so each Eval keeps only its
// own operator's branch; MakeBinary maps the runtime operator onto it.
template <BinaryOp Op> class Binary final : public NumExpr {
public:
    Binary(NumPtr left, NumPtr right) : m_left(std::move(left)), m_right(std::move(right)) {}
    double Eval(Machine& m) const override {
        // The left operand is evaluated before the right, which matters when an operand has a side
        // effect such as RND or a user function.
        const double a = m_left->Eval(m);
        const double b = m_right->Eval(m);
        if constexpr (Op == BinaryOp::Add) return CheckedNumber(a + b);
        if constexpr (Op == BinaryOp::Sub) return CheckedNumber(a - b);
        if constexpr (Op == BinaryOp::Mul) return CheckedNumber(a * b);
        if constexpr (Op == BinaryOp::Div) {
            // Division by zero is caught before dividing; otherwise a/0 would give inf or NaN and
            // be reported as Overflow instead.
            if (b == 0) Fail(BasicErrorCode::DivisionByZero);
            return CheckedNumber(a / b);
        }
        if constexpr (Op == BinaryOp::Pow) {
            // Zero raised to a negative power is DivisionByZero. A negative base with a fractional
            // power, such as (-8)^0.5, gives NaN from pow and so raises IllegalQuantity.
            if (a == 0 && b < 0) Fail(BasicErrorCode::DivisionByZero);
            const double r = std::pow(a, b);
            if (std::isnan(r)) Fail(BasicErrorCode::IllegalQuantity);
            return CheckedNumber(r);
        }
        if constexpr (Op == BinaryOp::Eq) return Truth(a == b);
        if constexpr (Op == BinaryOp::Ne) return Truth(a != b);
        if constexpr (Op == BinaryOp::Lt) return Truth(a < b);
        if constexpr (Op == BinaryOp::Gt) return Truth(a > b);
        if constexpr (Op == BinaryOp::Le) return Truth(a <= b);
        if constexpr (Op == BinaryOp::Ge) return Truth(a >= b);
        // Example: 12 AND 10 is 8 and 12 OR 10 is 14. Since true is -1, (A>1) AND 5 is 5 when A>1
        // holds.
        if constexpr (Op == BinaryOp::And) return Bits(a) & Bits(b);
        if constexpr (Op == BinaryOp::Or) return Bits(a) | Bits(b);
    }

private:
    NumPtr m_left;
    NumPtr m_right;
};

class StrCompare final : public NumExpr {
public:
    StrCompare(BinaryOp op, StrPtr left, StrPtr right)
        : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    double Eval(Machine& m) const override {
        // Strings are compared with std::string::compare, character by character, and a string
        // that is a prefix of another comes first, so "AB" < "ABC".
        const int c = m_left->Eval(m).compare(m_right->Eval(m));
        switch (m_op) {
        case BinaryOp::Eq:
            return Truth(c == 0);
        case BinaryOp::Ne:
            return Truth(c != 0);
        case BinaryOp::Lt:
            return Truth(c < 0);
        case BinaryOp::Gt:
            return Truth(c > 0);
        case BinaryOp::Le:
            return Truth(c <= 0);
        case BinaryOp::Ge:
            return Truth(c >= 0);
        // Only the six comparisons apply to strings; any other operator raises TypeMismatch.
        default:
            Fail(BasicErrorCode::TypeMismatch);
        }
    }

private:
    BinaryOp m_op;
    StrPtr m_left;
    StrPtr m_right;
};

class Function final : public NumExpr {
public:
    Function(NumFunction function, NumPtr argument)
        : m_function(function), m_argument(std::move(argument)) {}
    double Eval(Machine& m) const override {
        const double x = m_argument->Eval(m);
        switch (m_function) {
        // INT rounds down, not toward zero: INT(-2.5) is -3.
        case NumFunction::Int:
            return std::floor(x);
        case NumFunction::Abs:
            return std::fabs(x);
        case NumFunction::Sgn:
            return x > 0 ? 1 : (x < 0 ? -1 : 0);
        case NumFunction::Sqr:
            // SQR of a negative number, like LOG of zero or less, raises IllegalQuantity instead
            // of returning NaN or -inf.
            if (x < 0) Fail(BasicErrorCode::IllegalQuantity);
            return std::sqrt(x);
        case NumFunction::Rnd:
            // The seed from x; beyond 1E12 only the remainder counts, so the
            // product stays in the range of the conversion (RND(-1E300)).
            if (x < 0) SeedRandom(m, static_cast<uint64_t>(std::fmod(-x, 1e12) * 1000003.0) + 1);
            // A negative argument reseeds and then draws, so the same negative value restarts the
            // same sequence. RND(0) repeats the last number without drawing, and a positive value
            // draws the next one. Example seed for RND(-2.5): 2.5 times 1000003 is 2500007.5,
            // truncated to 2500007, plus one gives 2500008.
            if (x == 0) return m.lastRnd;
            return m.lastRnd = NextRandom(m);
        case NumFunction::Sin:
            return std::sin(x);
        case NumFunction::Cos:
            return std::cos(x);
        case NumFunction::Tan:
            // TAN and EXP can reach inf, so their results are checked; EXP(1000) raises Overflow.
            return CheckedNumber(std::tan(x));
        case NumFunction::Atn:
            return std::atan(x);
        case NumFunction::Log:
            if (x <= 0) Fail(BasicErrorCode::IllegalQuantity);
            return std::log(x);
        case NumFunction::Exp:
            return CheckedNumber(std::exp(x));
        case NumFunction::Peek: {
            // The address is truncated by ToIndex and must lie inside the machine's ram span.
            // PEEK(-1), or an address at the span's size or beyond, raises IllegalQuantity.
            const int address = ToIndex(x);
            if (address < 0 || static_cast<std::size_t>(address) >= m.ram.size())
                Fail(BasicErrorCode::IllegalQuantity);
            return m.ram[static_cast<std::size_t>(address)];
        }
        }
        return 0;
    }

private:
    NumFunction m_function;
    NumPtr m_argument;
};

// Applies a callable to an evaluated string to give a number. LEN, VAL and ASC are built on it
// with lambdas, and each lambda type makes its own class.
template <class F> class StrToNum final : public NumExpr {
public:
    StrToNum(StrPtr argument, F f) : m_argument(std::move(argument)), m_f(f) {}
    double Eval(Machine& m) const override { return m_f(m_argument->Eval(m)); }

private:
    StrPtr m_argument;
    F m_f;
};
template <class F> NumPtr MakeStrToNum(StrPtr argument, F f) {
    return std::make_unique<StrToNum<F>>(std::move(argument), f);
}

class FnCall final : public NumExpr {
public:
    FnCall(int slot, std::vector<NumPtr> arguments)
        : m_slot(slot), m_arguments(std::move(arguments)) {}
    double Eval(Machine& m) const override {
        // The function entry is filled at run time by a DEF statement in the same slot. Calling
        // before that DEF has run raises UndefinedFunction, and a wrong number of arguments raises
        // Syntax.
        const DefinedFunction& function = m.functions[m_slot];
        if (!function.defined) Fail(BasicErrorCode::UndefinedFunction);
        if (function.parameters.size() != m_arguments.size()) Fail(BasicErrorCode::Syntax);
        // Recursion through FN is cut off at kMaxFunctionDepth nested calls with OutOfMemory.
        if (m.functionDepth >= kMaxFunctionDepth) Fail(BasicErrorCode::OutOfMemory);
        // The parameters are the program's variables of those names, lent
        // to the call and given back after it.
        double saved[8];
        double values[8];
        const std::size_t n = m_arguments.size();
        // Every argument is evaluated before any parameter is set, so an argument may read the
        // variable a parameter borrows: with FN F(X) defined, FN F(X+1) uses the caller's X.
        for (std::size_t i = 0; i < n; ++i)
            values[i] = m_arguments[i]->Eval(m);
        for (std::size_t i = 0; i < n; ++i) {
            saved[i] = m.numbers[function.parameters[i]];
            m.numbers[function.parameters[i]] = values[i];
        }
        // Holds the body alive even if the call redefines the function.
        const std::shared_ptr<NumExpr> body = function.body;
        // Restore's destructor gives back the depth and the variables whether the body returns or
        // a Fail throws out of it. It restores in reverse order, so a slot named twice ends with
        // the first value saved.
        ++m.functionDepth;
        struct Restore {
            Machine& m;
            const std::vector<int>& parameters;
            double* saved;
            ~Restore() {
                --m.functionDepth;
                for (std::size_t i = parameters.size(); i-- > 0;)
                    m.numbers[parameters[i]] = saved[i];
            }
        } restore{m, function.parameters, saved};
        return body->Eval(m);
    }

private:
    int m_slot;
    std::vector<NumPtr> m_arguments;
};

class StrConst final : public StrExpr {
public:
    explicit StrConst(std::string value) : m_value(std::move(value)) {}
    std::string Eval(Machine&) const override { return m_value; }

private:
    std::string m_value;
};

class StrVar final : public StrExpr {
public:
    explicit StrVar(int slot) : m_slot(slot) {}
    std::string Eval(Machine& m) const override { return m.strings[m_slot]; }

private:
    int m_slot;
};

class StrArrayElement final : public StrExpr {
public:
    StrArrayElement(int slot, std::vector<NumPtr> indices)
        : m_slot(slot), m_indices(std::move(indices)) {}
    std::string Eval(Machine& m) const override { return StringElement(m, m_slot, m_indices); }

private:
    int m_slot;
    std::vector<NumPtr> m_indices;
};

class Concat final : public StrExpr {
public:
    Concat(StrPtr left, StrPtr right) : m_left(std::move(left)), m_right(std::move(right)) {}
    std::string Eval(Machine& m) const override {
        std::string text = m_left->Eval(m);
        text += m_right->Eval(m);
        // The joined text is checked once, so the result can raise StringTooLong even when each
        // part is within kMaxStringLength.
        return CheckedString(std::move(text));
    }

private:
    StrPtr m_left;
    StrPtr m_right;
};

// Turns a count or position into a size. ToIndex truncates toward zero, so 2.9 counts as 2, and a
// negative value raises IllegalQuantity.
std::size_t Count(double value) {
    const int n = ToIndex(value);
    if (n < 0) Fail(BasicErrorCode::IllegalQuantity);
    return static_cast<std::size_t>(n);
}

class Substring final : public StrExpr {
public:
    enum Kind { Left, Right, Mid };
    Substring(Kind kind, StrPtr text, NumPtr a, NumPtr b)
        : m_kind(kind), m_text(std::move(text)), m_a(std::move(a)), m_b(std::move(b)) {}
    std::string Eval(Machine& m) const override {
        // The text is evaluated first, then the first number, then, for MID$ only, the count.
        std::string text = m_text->Eval(m);
        const std::size_t a = Count(m_a->Eval(m));
        switch (m_kind) {
        case Left:
            // substr clamps the count, so LEFT$("HI",5) is "HI".
            return text.substr(0, a);
        case Right:
            // RIGHT$("HELLO",2) is "LO"; a count at or past the length gives the whole text.
            return a >= text.size() ? text : text.substr(text.size() - a);
        case Mid: {
            // MID$ counts from 1, so a start below 1 after truncation raises IllegalQuantity.
            // MID$("HELLO",2,3) is substr(1,3), which is "ELL". Without a count the rest of the
            // text is taken, and a start past the end gives an empty string, as in
            // MID$("HELLO",6).
            if (a < 1) Fail(BasicErrorCode::IllegalQuantity);
            const std::size_t n = m_b ? Count(m_b->Eval(m)) : std::string::npos;
            return a > text.size() ? std::string() : text.substr(a - 1, n);
        }
        }
        return text;
    }

private:
    Kind m_kind;
    StrPtr m_text;
    NumPtr m_a;
    NumPtr m_b;
};

class Chr final : public StrExpr {
public:
    explicit Chr(NumPtr code) : m_code(std::move(code)) {}
    std::string Eval(Machine& m) const override {
        // CHR$ makes one character from a truncated code of 0 to 255; any other code raises
        // IllegalQuantity.
        const int code = ToIndex(m_code->Eval(m));
        if (code < 0 || code > 255) Fail(BasicErrorCode::IllegalQuantity);
        return std::string(1, static_cast<char>(code));
    }

private:
    NumPtr m_code;
};

class StrOf final : public StrExpr {
public:
    explicit StrOf(NumPtr value) : m_value(std::move(value)) {}
    std::string Eval(Machine& m) const override { return StrDollar(m_value->Eval(m)); }

private:
    NumPtr m_value;
};

// The flat position of an element; makes the array when it is first used.
template <class T>
T& Element(Machine& m, std::vector<Array<T>>& arrays, int slot,
           const std::vector<NumPtr>& indices) {
    Array<T>& array = arrays[slot];
    // An array with no bounds has never been made. The first use makes it with as many dimensions
    // as this use has indices, each running 0 to 10, so A(3) makes 11 elements and B(1,2) makes
    // 121. The elements count against kMaxArrayElements, which covers all arrays together.
    if (array.bounds.empty()) {
        const std::vector<int> bounds(indices.size(), 10);
        if (m.arrayElements + 1 > kMaxArrayElements) Fail(BasicErrorCode::OutOfMemory);
        std::size_t count = 1;
        for (int bound : bounds)
            count *= static_cast<std::size_t>(bound) + 1;
        if (m.arrayElements + count > kMaxArrayElements) Fail(BasicErrorCode::OutOfMemory);
        array.bounds = bounds;
        array.data.assign(count, T{});
        m.arrayElements += count;
    }
    // After the array is made, every use must give the same number of indices; A(1,2) on a
    // one-dimension A raises BadSubscript.
    if (indices.size() != array.bounds.size()) Fail(BasicErrorCode::BadSubscript);
    std::size_t flat = 0;
    for (std::size_t d = 0; d < indices.size(); ++d) {
        const double value = indices[d]->Eval(m);
        // Each index is checked as a double before truncation, so 10.9 is taken as 10, while -0.5
        // and NaN are refused.
        if (!(value >= 0 && value < static_cast<double>(array.bounds[d]) + 1))
            Fail(BasicErrorCode::BadSubscript);
        // The flat index is row-major: for bounds {10,10}, B(2,3) is 2*11+3 = 25.
        flat = flat * (static_cast<std::size_t>(array.bounds[d]) + 1) +
               static_cast<std::size_t>(value);
    }
    return array.data[flat];
}

template <class T>
void Dimension(Machine& m, std::vector<Array<T>>& arrays, int slot,
               const std::vector<int>& bounds) {
    Array<T>& array = arrays[slot];
    // An array already made, whether by an earlier DIM or by use without DIM, cannot be made again
    // and raises RedimensionedArray.
    if (!array.bounds.empty()) Fail(BasicErrorCode::RedimensionedArray);
    std::size_t count = 1;
    // The running product is checked after each dimension, so a huge DIM fails with OutOfMemory
    // before the product can overflow size_t. DIM A(9,9) holds 10*10 = 100 elements, and a highest
    // index of 0 gives one element.
    for (int bound : bounds) {
        if (bound < 0) Fail(BasicErrorCode::IllegalQuantity);
        count *= static_cast<std::size_t>(bound) + 1;
        if (count > kMaxArrayElements) Fail(BasicErrorCode::OutOfMemory);
    }
    if (m.arrayElements + count > kMaxArrayElements) Fail(BasicErrorCode::OutOfMemory);
    array.bounds = bounds;
    array.data.assign(count, T{});
    m.arrayElements += count;
}
} // namespace

double& NumberElement(Machine& m, int slot, const std::vector<NumPtr>& indices) {
    return Element(m, m.numberArrays, slot, indices);
}
std::string& StringElement(Machine& m, int slot, const std::vector<NumPtr>& indices) {
    return Element(m, m.stringArrays, slot, indices);
}
void DimensionNumbers(Machine& m, int slot, const std::vector<int>& bounds) {
    Dimension(m, m.numberArrays, slot, bounds);
}
void DimensionStrings(Machine& m, int slot, const std::vector<int>& bounds) {
    Dimension(m, m.stringArrays, slot, bounds);
}

NumPtr MakeNumConst(double value) {
    return std::make_unique<NumConst>(value);
}
NumPtr MakeNumVar(int slot) {
    return std::make_unique<NumVar>(slot);
}
NumPtr MakeNumArrayElement(int slot, std::vector<NumPtr> indices) {
    return std::make_unique<NumArrayElement>(slot, std::move(indices));
}
NumPtr MakeNegate(NumPtr operand) {
    return std::make_unique<Negate>(std::move(operand));
}
NumPtr MakeNot(NumPtr operand) {
    return std::make_unique<Not>(std::move(operand));
}

// Maps the runtime operator onto its Binary instance; a value not listed gives nullptr.
NumPtr MakeBinary(BinaryOp op, NumPtr l, NumPtr r) {
    switch (op) {
    case BinaryOp::Add:
        return std::make_unique<Binary<BinaryOp::Add>>(std::move(l), std::move(r));
    case BinaryOp::Sub:
        return std::make_unique<Binary<BinaryOp::Sub>>(std::move(l), std::move(r));
    case BinaryOp::Mul:
        return std::make_unique<Binary<BinaryOp::Mul>>(std::move(l), std::move(r));
    case BinaryOp::Div:
        return std::make_unique<Binary<BinaryOp::Div>>(std::move(l), std::move(r));
    case BinaryOp::Pow:
        return std::make_unique<Binary<BinaryOp::Pow>>(std::move(l), std::move(r));
    case BinaryOp::Eq:
        return std::make_unique<Binary<BinaryOp::Eq>>(std::move(l), std::move(r));
    case BinaryOp::Ne:
        return std::make_unique<Binary<BinaryOp::Ne>>(std::move(l), std::move(r));
    case BinaryOp::Lt:
        return std::make_unique<Binary<BinaryOp::Lt>>(std::move(l), std::move(r));
    case BinaryOp::Gt:
        return std::make_unique<Binary<BinaryOp::Gt>>(std::move(l), std::move(r));
    case BinaryOp::Le:
        return std::make_unique<Binary<BinaryOp::Le>>(std::move(l), std::move(r));
    case BinaryOp::Ge:
        return std::make_unique<Binary<BinaryOp::Ge>>(std::move(l), std::move(r));
    case BinaryOp::And:
        return std::make_unique<Binary<BinaryOp::And>>(std::move(l), std::move(r));
    case BinaryOp::Or:
        return std::make_unique<Binary<BinaryOp::Or>>(std::move(l), std::move(r));
    }
    return nullptr;
}

NumPtr MakeStrCompare(BinaryOp op, StrPtr left, StrPtr right) {
    return std::make_unique<StrCompare>(op, std::move(left), std::move(right));
}
NumPtr MakeFunction(NumFunction function, NumPtr argument) {
    return std::make_unique<Function>(function, std::move(argument));
}
NumPtr MakeLen(StrPtr argument) {
    return MakeStrToNum(std::move(argument), [](const std::string& s) { return double(s.size()); });
}
NumPtr MakeVal(StrPtr argument) {
    return MakeStrToNum(std::move(argument), [](const std::string& s) { return ValOf(s); });
}
NumPtr MakeAsc(StrPtr argument) {
    // ASC of an empty string raises IllegalQuantity. The byte is read as unsigned, so codes above
    // 127 come out as 128 to 255 rather than negative.
    return MakeStrToNum(std::move(argument), [](const std::string& s) {
        if (s.empty()) Fail(BasicErrorCode::IllegalQuantity);
        return double(static_cast<unsigned char>(s[0]));
    });
}
NumPtr MakeFnCall(int slot, std::vector<NumPtr> arguments) {
    return std::make_unique<FnCall>(slot, std::move(arguments));
}

StrPtr MakeStrConst(std::string value) {
    return std::make_unique<StrConst>(std::move(value));
}
StrPtr MakeStrVar(int slot) {
    return std::make_unique<StrVar>(slot);
}
StrPtr MakeStrArrayElement(int slot, std::vector<NumPtr> indices) {
    return std::make_unique<StrArrayElement>(slot, std::move(indices));
}
StrPtr MakeConcat(StrPtr left, StrPtr right) {
    return std::make_unique<Concat>(std::move(left), std::move(right));
}
StrPtr MakeLeft(StrPtr text, NumPtr count) {
    // LEFT$ and RIGHT$ have no second number, and Substring never reads m_b for them.
    return std::make_unique<Substring>(Substring::Left, std::move(text), std::move(count), nullptr);
}
StrPtr MakeRight(StrPtr text, NumPtr count) {
    return std::make_unique<Substring>(Substring::Right, std::move(text), std::move(count),
                                       nullptr);
}
StrPtr MakeMid(StrPtr text, NumPtr start, NumPtr count) {
    return std::make_unique<Substring>(Substring::Mid, std::move(text), std::move(start),
                                       std::move(count));
}
StrPtr MakeChr(NumPtr code) {
    return std::make_unique<Chr>(std::move(code));
}
StrPtr MakeStr(NumPtr value) {
    return std::make_unique<StrOf>(std::move(value));
}
