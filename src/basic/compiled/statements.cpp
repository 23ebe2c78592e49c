/*
 * Defines each BASIC statement as a node whose Exec runs it against the Machine. Since m.pc
 * already names the next statement, a statement that jumps just overwrites m.pc, and GOSUB and FOR
 * keep that value as their way back. Jump targets for GOTO, GOSUB, IF, ON and plain jumps are
 * indices handed back through pointer out-parameters of the Make functions, so the caller can set
 * them after the statement exists. An index left below zero makes the jump raise UndefinedLine.
 * Errors leave through Fail as BasicError, and running out of input leaves as InputEnded.
 */
#include "basic/compiled/statements.h"

#include "basic/program/basic_number.h"

#include <chrono>
#include <cmath>

// A target is either a plain variable slot or an array element; for an element, the indices are
// evaluated, and the array made if needed, at assignment time.
void Target::Assign(Machine& m, double value) const {
    if (isArray)
        NumberElement(m, slot, indices) = value;
    else
        m.numbers[slot] = value;
}

void Target::Assign(Machine& m, std::string value) const {
    if (isArray)
        StringElement(m, slot, indices) = std::move(value);
    else
        m.strings[slot] = std::move(value);
}

// Uses the raw tick count of the high-resolution clock, so the sequence RANDOMIZE starts depends
// on when it runs.
uint64_t ClockSeedForRnd() {
    return static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

namespace {
class LetNumber final : public Statement {
public:
    LetNumber(int slot, NumPtr value) : m_slot(slot), m_value(std::move(value)) {}
    void Exec(Machine& m) const override { m.numbers[m_slot] = m_value->Eval(m); }

private:
    int m_slot;
    NumPtr m_value;
};

class LetString final : public Statement {
public:
    LetString(int slot, StrPtr value) : m_slot(slot), m_value(std::move(value)) {}
    // The value is length-checked before it is stored, so an over-long string raises StringTooLong
    // and leaves the variable as it was.
    void Exec(Machine& m) const override { m.strings[m_slot] = CheckedString(m_value->Eval(m)); }

private:
    int m_slot;
    StrPtr m_value;
};

class LetTarget final : public Statement {
public:
    LetTarget(Target target, NumPtr number, StrPtr text)
        : m_target(std::move(target)), m_number(std::move(number)), m_text(std::move(text)) {}
    void Exec(Machine& m) const override {
        // A non-null text expression marks a string assignment; otherwise the number expression is
        // used.
        if (m_text)
            m_target.Assign(m, CheckedString(m_text->Eval(m)));
        else
            m_target.Assign(m, m_number->Eval(m));
    }

private:
    Target m_target;
    NumPtr m_number;
    StrPtr m_text;
};

class Print final : public Statement {
public:
    explicit Print(std::vector<PrintItem> items) : m_items(std::move(items)) {}
    void Exec(Machine& m) const override {
        m.ioDone = true;
        // A bare PRINT only ends the line.
        if (m_items.empty()) {
            m.console->PrintText("", kPrintEndLine);
            return;
        }
        for (const PrintItem& item : m_items) {
            switch (item.kind) {
            case PrintItem::Number:
                m.console->PrintNumber(PrintedNumber(item.number->Eval(m)), item.after);
                break;
            case PrintItem::Text:
                m.console->PrintText(item.text->Eval(m), item.after);
                break;
            case PrintItem::Tab: {
                const int column = ToIndex(item.number->Eval(m));
                // Both TAB and SPC take 0 to 255 after truncation; anything else raises
                // IllegalQuantity.
                if (column < 0 || column > 255) Fail(BasicErrorCode::IllegalQuantity);
                // TAB(1) is the leftmost column; a column already passed stays.
                if (column - 1 > m.console->Column()) m.console->MoveToColumn(column - 1);
                // kPrintStay means nothing follows the item; any other ending is passed to the
                // console with an empty text.
                if (item.after != kPrintStay) m.console->PrintText("", item.after);
                break;
            }
            case PrintItem::Spc: {
                const int count = ToIndex(item.number->Eval(m));
                if (count < 0 || count > 255) Fail(BasicErrorCode::IllegalQuantity);
                // SPC moves relative to the current column: at column 4, SPC(3) goes to column 7.
                m.console->MoveToColumn(m.console->Column() + count);
                if (item.after != kPrintStay) m.console->PrintText("", item.after);
                break;
            }
            // An item that holds only a separator still passes its ending on.
            case PrintItem::Nothing:
                m.console->PrintText("", item.after);
                break;
            }
        }
    }

private:
    std::vector<PrintItem> m_items;
};

// Strips spaces only, and an all-space value becomes empty.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Splits a typed line into its comma-separated values; a value in quotes may
// hold commas.
std::vector<std::string> SplitValues(const std::string& line) {
    std::vector<std::string> values;
    std::string current;
    bool quoted = false;
    bool wasQuoted = false;
    for (char c : line) {
        // Quote marks are dropped and switch whether commas split. A value that held a quote is
        // kept untrimmed, so spaces inside the quotes survive. Example: 1,"A, B" gives "1" and "A,
        // B", and an empty line gives one empty value.
        if (c == '"') {
            quoted = !quoted;
            wasQuoted = true;
            continue;
        }
        if (c == ',' && !quoted) {
            values.push_back(wasQuoted ? current : Trimmed(current));
            current.clear();
            wasQuoted = false;
            continue;
        }
        current += c;
    }
    values.push_back(wasQuoted ? current : Trimmed(current));
    return values;
}

class Input final : public Statement {
public:
    Input(std::string prompt, std::vector<Target> targets)
        : m_prompt(std::move(prompt)), m_targets(std::move(targets)) {}
    void Exec(Machine& m) const override {
        m.ioDone = true;
        // Each failed attempt prints the retype text and asks for every value again, starting from
        // the first.
        for (;;) {
            if (TryOnce(m)) return;
            m.console->PrintText(BasicRetypeText(), kPrintEndLine);
        }
    }

private:
    // One attempt: false when a value was not a number (nothing assigned).
    bool TryOnce(Machine& m) const {
        std::vector<std::string> values;
        std::string prompt = m_prompt;
        // Lines are read until there are at least as many values as targets. The first line uses
        // the statement's prompt and later ones use "?"; values beyond the targets are dropped.
        while (values.size() < m_targets.size()) {
            const std::optional<std::string> line = m.console->ReadLine(prompt);
            // When no line comes at all, INPUT ends by throwing InputEnded, not a BasicError.
            if (!line) throw InputEnded();
            for (std::string& value : SplitValues(*line))
                values.push_back(std::move(value));
            prompt = "?";
        }
        // Every value is checked before any is assigned, so a failed attempt leaves all targets
        // unchanged. An empty numeric value counts as 0, while a string over kMaxStringLength or
        // text that does not parse as a number asks again.
        std::vector<double> numbers(m_targets.size());
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            if (m_targets[i].isString) {
                if (values[i].size() > kMaxStringLength) return false;
            } else if (values[i].empty()) {
                numbers[i] = 0;
            } else if (!ParseBasicNumber(values[i], numbers[i])) {
                return false;
            }
        }
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            if (m_targets[i].isString)
                m_targets[i].Assign(m, values[i]);
            else
                m_targets[i].Assign(m, numbers[i]);
        }
        return true;
    }

    std::string m_prompt;
    std::vector<Target> m_targets;
};

class Goto final : public Statement {
public:
    void Exec(Machine& m) const override {
        // A missing line is an error only when the GOTO actually runs.
        if (target.index < 0) Fail(BasicErrorCode::UndefinedLine);
        m.pc = target.index;
    }
    LineTarget target;
};

class Gosub final : public Statement {
public:
    void Exec(Machine& m) const override {
        if (target.index < 0) Fail(BasicErrorCode::UndefinedLine);
        if (m.gosubStack.size() >= kMaxGosubDepth) Fail(BasicErrorCode::OutOfMemory);
        // m.pc is already the statement after the GOSUB, which RETURN resumes. The saved FOR depth
        // lets RETURN drop loops begun inside the subroutine.
        m.gosubStack.push_back({m.pc, m.forStack.size()});
        m.pc = target.index;
    }
    LineTarget target;
};

class Return final : public Statement {
public:
    void Exec(Machine& m) const override {
        if (m.gosubStack.empty()) Fail(BasicErrorCode::ReturnWithoutGosub);
        const GosubFrame frame = m.gosubStack.back();
        m.gosubStack.pop_back();
        // Taking the minimum stops RETURN from growing back loops the subroutine already ended
        // below that depth.
        m.forStack.resize(std::min(m.forStack.size(), frame.forDepth));
        m.pc = frame.returnTo;
    }
};

class If final : public Statement {
public:
    explicit If(NumPtr condition) : m_condition(std::move(condition)) {}
    void Exec(Machine& m) const override {
        // Any nonzero value, including -1 from a comparison, counts as true and falls through to
        // the next statement.
        if (m_condition->Eval(m) == 0) m.pc = falseIndex;
    }
    int falseIndex = -1;

private:
    NumPtr m_condition;
};

class Jump final : public Statement {
public:
    void Exec(Machine& m) const override { m.pc = index; }
    int index = -1;
};

class For final : public Statement {
public:
    For(int slot, NumPtr from, NumPtr limit, NumPtr step)
        : m_slot(slot), m_from(std::move(from)), m_limit(std::move(limit)),
          m_step(std::move(step)) {}
    void Exec(Machine& m) const override {
        // The variable is set before the limit and step are evaluated, so FOR I=1 TO I+5 gets a
        // limit of 6. No test is made here, so the body runs at least once and NEXT does the
        // counting.
        m.numbers[m_slot] = m_from->Eval(m);
        const double limit = m_limit->Eval(m);
        const double step = m_step ? m_step->Eval(m) : 1.0;
        // A FOR of a variable already looping ends that loop and those inside it.
        for (std::size_t i = m.forStack.size(); i-- > 0;) {
            if (m.forStack[i].variable == m_slot) {
                m.forStack.resize(i);
                break;
            }
        }
        if (m.forStack.size() >= kMaxGosubDepth) Fail(BasicErrorCode::OutOfMemory);
        // body is m.pc, the statement after the FOR, where NEXT sends each new round.
        m.forStack.push_back({m_slot, limit, step, m.pc});
    }

private:
    int m_slot;
    NumPtr m_from;
    NumPtr m_limit;
    NumPtr m_step;
};

class Next final : public Statement {
public:
    explicit Next(std::vector<int> slots) : m_slots(std::move(slots)) {}
    void Exec(Machine& m) const override {
        // A bare NEXT steps the innermost loop.
        if (m_slots.empty()) {
            if (m.forStack.empty()) Fail(BasicErrorCode::NextWithoutFor);
            Step(m, m.forStack.size() - 1);
            return;
        }
        for (int slot : m_slots) {
            std::size_t i = m.forStack.size();
            // The search runs from the innermost frame outward. Running off the bottom wraps i to
            // the largest size_t, which is the not-found case.
            while (i-- > 0 && m.forStack[i].variable != slot) {
            }
            if (i == static_cast<std::size_t>(-1)) Fail(BasicErrorCode::NextWithoutFor);
            if (Step(m, i)) return;
        }
    }

private:
    // Counts the loop at frame i on; true when it goes round again.
    static bool Step(Machine& m, std::size_t i) {
        // Frames above i belong to loops left without their NEXT, and they are dropped.
        m.forStack.resize(i + 1);
        ForFrame& frame = m.forStack[i];
        double& value = m.numbers[frame.variable];
        value = CheckedNumber(value + frame.step);
        if (frame.step >= 0 ? value <= frame.limit : value >= frame.limit) {
            m.pc = frame.body;
            return true;
        }
        m.forStack.pop_back();
        return false;
    }

    std::vector<int> m_slots;
};

class End final : public Statement {
public:
    void Exec(Machine& m) const override { m.running = false; }
};

class Stop final : public Statement {
public:
    void Exec(Machine& m) const override {
        m.running = false;
        m.stopped = true;
    }
};

class Dim final : public Statement {
public:
    explicit Dim(std::vector<DimItem> items) : m_items(std::move(items)) {}
    void Exec(Machine& m) const override {
        for (const DimItem& item : m_items) {
            std::vector<int> bounds;
            // Bounds are evaluated and truncated at run time. Items are made in order, so an
            // earlier array stays made when a later one fails.
            for (const NumPtr& bound : item.bounds)
                bounds.push_back(ToIndex(bound->Eval(m)));
            if (item.isString)
                DimensionStrings(m, item.slot, bounds);
            else
                DimensionNumbers(m, item.slot, bounds);
        }
    }

private:
    std::vector<DimItem> m_items;
};

class On final : public Statement {
public:
    On(NumPtr selector, bool gosub, int count)
        : m_selector(std::move(selector)), m_gosub(gosub),
          targets(static_cast<std::size_t>(count)) {}
    void Exec(Machine& m) const override {
        // The selector is floored, so 2.7 picks the second target, while 0, negatives, values past
        // the count and NaN all fall through.
        const double value = std::floor(m_selector->Eval(m));
        // Out of range: on with the next statement.
        if (!(value >= 1 && value <= static_cast<double>(targets.size()))) return;
        const LineTarget& target = targets[static_cast<std::size_t>(value) - 1];
        if (target.index < 0) Fail(BasicErrorCode::UndefinedLine);
        if (m_gosub) {
            if (m.gosubStack.size() >= kMaxGosubDepth) Fail(BasicErrorCode::OutOfMemory);
            // Like GOSUB, this saves the statement after the ON and the FOR depth for RETURN.
            m.gosubStack.push_back({m.pc, m.forStack.size()});
        }
        m.pc = target.index;
    }

private:
    NumPtr m_selector;
    bool m_gosub;

public:
    // The targets are public so MakeOn can hand out a pointer to each one.
    std::vector<LineTarget> targets;
};

class Read final : public Statement {
public:
    explicit Read(std::vector<Target> targets) : m_targets(std::move(targets)) {}
    void Exec(Machine& m) const override {
        for (const Target& target : m_targets) {
            // Reading past the last item raises OutOfData; targets filled earlier in the same READ
            // keep what they got.
            if (m.dataPointer >= m.data.size()) Fail(BasicErrorCode::OutOfData);
            // The pointer moves on before the item is checked, so a bad item is still consumed.
            const Machine::DataItem& item = m.data[m.dataPointer++];
            if (target.isString) {
                // A string target takes the text as it is, quoted or not.
                target.Assign(m, item.text);
                continue;
            }
            double value = 0;
            // For a number target, a quoted item or text that does not parse is a Syntax error,
            // and an empty item reads as 0.
            if (item.quoted || (!item.text.empty() && !ParseBasicNumber(item.text, value))) {
                // The fault lies in the DATA line: name that one.
                BasicError error(BasicErrorCode::Syntax);
                error.line = item.line;
                throw error;
            }
            target.Assign(m, value);
        }
    }

private:
    std::vector<Target> m_targets;
};

class Restore final : public Statement {
public:
    explicit Restore(int line) : m_line(line) {}
    void Exec(Machine& m) const override {
        // With a line given, the pointer stops at the first item on that line. If that line has no
        // DATA, it stops at the first item on a later line, or at the end when there is none.
        m.dataPointer = 0;
        if (m_line < 0) return;
        while (m.dataPointer < m.data.size() && m.data[m.dataPointer].line < m_line)
            ++m.dataPointer;
    }

private:
    int m_line;
};

class Def final : public Statement {
public:
    Def(int slot, std::vector<int> parameters, std::shared_ptr<NumExpr> body)
        : m_slot(slot), m_parameters(std::move(parameters)), m_body(std::move(body)) {}
    void Exec(Machine& m) const override {
        // Running DEF again replaces the function. The body is shared with this statement through
        // the shared_ptr, not copied.
        DefinedFunction& function = m.functions[m_slot];
        function.defined = true;
        function.parameters = m_parameters;
        function.body = m_body;
    }

private:
    int m_slot;
    std::vector<int> m_parameters;
    std::shared_ptr<NumExpr> m_body;
};

class Poke final : public Statement {
public:
    Poke(NumPtr address, NumPtr value) : m_address(std::move(address)), m_value(std::move(value)) {}
    void Exec(Machine& m) const override {
        // Both numbers are evaluated before either is checked. The address must lie within ram,
        // and the value must fit in a byte.
        const int address = ToIndex(m_address->Eval(m));
        const int value = ToIndex(m_value->Eval(m));
        if (address < 0 || static_cast<std::size_t>(address) >= m.ram.size() || value < 0 ||
            value > 255)
            Fail(BasicErrorCode::IllegalQuantity);
        m.ram[static_cast<std::size_t>(address)] = static_cast<uint8_t>(value);
    }

private:
    NumPtr m_address;
    NumPtr m_value;
};

class Randomize final : public Statement {
public:
    void Exec(Machine& m) const override { SeedRandom(m, ClockSeedForRnd()); }
};

class Failure final : public Statement {
public:
    explicit Failure(BasicErrorCode code) : m_code(code) {}
    // Raises the same error each time it is reached.
    void Exec(Machine&) const override { Fail(m_code); }

private:
    BasicErrorCode m_code;
};
} // namespace

StatementPtr MakeLetNumber(int slot, NumPtr value) {
    return std::make_unique<LetNumber>(slot, std::move(value));
}
StatementPtr MakeLetString(int slot, StrPtr value) {
    return std::make_unique<LetString>(slot, std::move(value));
}
StatementPtr MakeLetTarget(Target target, NumPtr number, StrPtr text) {
    return std::make_unique<LetTarget>(std::move(target), std::move(number), std::move(text));
}
StatementPtr MakePrint(std::vector<PrintItem> items) {
    return std::make_unique<Print>(std::move(items));
}
StatementPtr MakeInput(std::string prompt, std::vector<Target> targets) {
    return std::make_unique<Input>(std::move(prompt), std::move(targets));
}
// Returns the statement and, through target, the address of its line target, for the caller to
// set.
StatementPtr MakeGoto(LineTarget*& target) {
    auto statement = std::make_unique<Goto>();
    target = &statement->target;
    return statement;
}
StatementPtr MakeGosub(LineTarget*& target) {
    auto statement = std::make_unique<Gosub>();
    target = &statement->target;
    return statement;
}
StatementPtr MakeReturn() {
    return std::make_unique<Return>();
}
// falseIndex receives the address of the index the IF jumps to when false, for the caller to set.
StatementPtr MakeIf(NumPtr condition, int*& falseIndex) {
    auto statement = std::make_unique<If>(std::move(condition));
    falseIndex = &statement->falseIndex;
    return statement;
}
StatementPtr MakeJump(int*& index) {
    auto statement = std::make_unique<Jump>();
    index = &statement->index;
    return statement;
}
StatementPtr MakeFor(int slot, NumPtr from, NumPtr limit, NumPtr step) {
    return std::make_unique<For>(slot, std::move(from), std::move(limit), std::move(step));
}
StatementPtr MakeNext(std::vector<int> slots) {
    return std::make_unique<Next>(std::move(slots));
}
StatementPtr MakeEnd() {
    return std::make_unique<End>();
}
StatementPtr MakeStop() {
    return std::make_unique<Stop>();
}
StatementPtr MakeDim(std::vector<DimItem> items) {
    return std::make_unique<Dim>(std::move(items));
}
// The targets vector is sized by count at construction, so the pointers handed back stay valid as
// long as it is not resized.
StatementPtr MakeOn(NumPtr selector, bool gosub, std::vector<LineTarget*>& targets, int count) {
    auto statement = std::make_unique<On>(std::move(selector), gosub, count);
    targets.clear();
    for (LineTarget& target : statement->targets)
        targets.push_back(&target);
    return statement;
}
StatementPtr MakeRead(std::vector<Target> targets) {
    return std::make_unique<Read>(std::move(targets));
}
StatementPtr MakeRestore(int line) {
    return std::make_unique<Restore>(line);
}
StatementPtr MakeDef(int slot, std::vector<int> parameters, std::shared_ptr<NumExpr> body) {
    return std::make_unique<Def>(slot, std::move(parameters), std::move(body));
}
StatementPtr MakePoke(NumPtr address, NumPtr value) {
    return std::make_unique<Poke>(std::move(address), std::move(value));
}
StatementPtr MakeRandomize() {
    return std::make_unique<Randomize>();
}
StatementPtr MakeFailure(BasicErrorCode code) {
    return std::make_unique<Failure>(code);
}
