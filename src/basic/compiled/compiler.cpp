/*
 * Compiles the stored lines of a BASIC program, or one line typed directly, into a flat vector of
 * statements that refer to each other by index. LineCompiler is a recursive-descent parser over
 * one line's tokens: it emits each statement into a shared vector as soon as its head is parsed,
 * then fills in the pointers the statement hands back. GOTO-style targets are collected as
 * LineTarget pointers holding only a line number, and ResolveTargets turns them into statement
 * indices once every line's start is known in lineStarts. Jumps that stay within a line (a failed
 * IF, the skip over ELSE) are patched when the line ends. Variable names are cut to their
 * significant part and given slots in a SymbolTable that outlives each compile.
 */
#include "basic/compiled/compiler.h"

#include "basic/program/lexer.h"

#include <algorithm>
#include <cmath>

namespace {
// Bound on expression recursion, counted in m_depth by each Expression call (so each parenthesis
// level), each NOT and each unary sign; going past it raises FormulaTooComplex instead of
// recursing further.
constexpr int kMaxNesting = 100;
// A DEF FN with more parameters than this is a syntax error.
constexpr std::size_t kMaxParameters = 8;

// The significant part of a name: two characters and the "$".
std::string SignificantName(const std::string& name) {
    // Example: "COUNT$" loses its "$", "COUNT" is cut to "CO", and the result is "CO$"; "X" stays
    // "X". So COUNT and COLOR share one slot.
    const bool isString = !name.empty() && name.back() == '$';
    std::string base = isString ? name.substr(0, name.size() - 1) : name;
    if (base.size() > 2) base.resize(2);
    return isString ? base + "$" : base;
}

// Slots are handed out in order of first use: a new name gets the table's size, so the n-th
// distinct name gets slot n-1. The table is held by the SymbolTable, so a name keeps its slot
// across lines and compiles.
int SlotOf(std::map<std::string, int>& table, const std::string& name) {
    const auto found = table.find(name);
    if (found != table.end()) return found->second;
    const int slot = static_cast<int>(table.size());
    table.emplace(name, slot);
    return slot;
}

// A parsed expression: numeric or string.
struct Operand {
    NumPtr number;
    StrPtr text;
    // An operand is a string exactly when its text tree is set; otherwise its number tree is used.
    bool IsString() const { return text != nullptr; }
};

struct Fixup {
    LineTarget* target;
};

// Compiles the tokens of one line into statements appended to `out`.
class LineCompiler {
public:
    // out may already hold other lines' statements; lineFixups gathers targets for later
    // resolution; data is null for a typed line; base is added to out's size to form the indices
    // patched inside the line.
    LineCompiler(const std::vector<Token>& tokens, int line, SymbolTable& symbols,
                 std::vector<StatementPtr>& out, std::vector<LineTarget*>& lineFixups,
                 std::vector<Machine::DataItem>* data, int base)
        : m_tokens(tokens), m_line(line), m_symbols(symbols), m_out(out), m_lineFixups(lineFixups),
          m_data(data), m_base(base) {}

    // Compiles the whole line; the IFs whose condition fails go on at the
    // line's end.
    void CompileLine() {
        CompileStatements();
        // Anything left after the statements, such as an ELSE with no IF to take it, is a syntax
        // error.
        if (!AtEnd()) Error();
        // Every false branch without ELSE and every skip over an ELSE part recorded on this line
        // points just past the line's last statement.
        for (int* index : m_endOfLine)
            *index = NextIndex();
    }

private:
    const Token& Peek() const { return m_tokens[m_pos]; }
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    const Token& Take() {
        // Take never steps past the End token, so Peek stays in range however many times the end
        // is taken.
        const Token& token = m_tokens[m_pos];
        if (token.kind != TokenKind::End) ++m_pos;
        return token;
    }
    [[noreturn]] void Error(BasicErrorCode code = BasicErrorCode::Syntax) const {
        // The error is placed at the token where parsing stopped.
        throw BasicError(code, Peek().position);
    }
    bool IsSymbol(const char* text) const {
        return Peek().kind == TokenKind::Symbol && Peek().text == text;
    }
    bool IsKeyword(Keyword keyword) const {
        return Peek().kind == TokenKind::Keyword && Peek().keyword == keyword;
    }
    bool TakeSymbol(const char* text) {
        if (!IsSymbol(text)) return false;
        Take();
        return true;
    }
    bool TakeKeyword(Keyword keyword) {
        if (!IsKeyword(keyword)) return false;
        Take();
        return true;
    }
    void ExpectSymbol(const char* text) {
        if (!TakeSymbol(text)) Error();
    }
    void ExpectKeyword(Keyword keyword) {
        if (!TakeKeyword(keyword)) Error();
    }
    // The index the next emitted statement will have.
    int NextIndex() const { return m_base + static_cast<int>(m_out.size()); }

    void Emit(StatementPtr statement, int position) {
        statement->line = m_line;
        statement->position = position;
        m_out.push_back(std::move(statement));
    }

    // Statements separated by ":" up to the line's end or an ELSE.
    void CompileStatements() {
        // Empty statements are allowed: in "A=1::B=2" the second ":" is simply taken. After a real
        // statement only the end, an ELSE or a ":" may follow.
        for (;;) {
            if (AtEnd() || IsKeyword(Keyword::Else)) return;
            if (!TakeSymbol(":")) {
                CompileStatement();
                if (AtEnd() || IsKeyword(Keyword::Else)) return;
                if (!TakeSymbol(":")) Error();
            }
        }
    }

    void CompileStatement() {
        const Token& first = Peek();
        const int position = first.position;
        // A name that starts a statement is an implied LET; the name is left for CompileLet to
        // parse.
        if (first.kind == TokenKind::Name) return CompileLet(position);
        if (first.kind != TokenKind::Keyword) Error();
        Take();
        switch (first.keyword) {
        case Keyword::Let:
            return CompileLet(position);
        case Keyword::Print:
            return CompilePrint(position);
        case Keyword::Input:
            return CompileInput(position);
        case Keyword::Goto:
            return EmitGoto(position);
        case Keyword::Gosub: {
            LineTarget* target = nullptr;
            // The statement is emitted first so that the LineTarget it owns exists; it comes back
            // through target and gets its line number here and its index in ResolveTargets.
            Emit(MakeGosub(target), position);
            TakeLineNumber(target);
            return;
        }
        case Keyword::Return:
            return Emit(MakeReturn(), position);
        case Keyword::If:
            return CompileIf(position);
        case Keyword::For:
            return CompileFor(position);
        case Keyword::Next:
            return CompileNext(position);
        case Keyword::End:
            return Emit(MakeEnd(), position);
        case Keyword::Stop:
            return Emit(MakeStop(), position);
        case Keyword::Rem:
            return;
        case Keyword::Dim:
            return CompileDim(position);
        case Keyword::On:
            return CompileOn(position);
        case Keyword::Data:
            // DATA items come from the keyword token's own text and produce no statement.
            return CollectData(first.text);
        case Keyword::Read:
            return Emit(MakeRead(TargetList()), position);
        case Keyword::Restore: {
            int line = -1;
            // Without a number, line stays -1.
            if (Peek().kind == TokenKind::Number) line = TakeWholeLineNumber();
            return Emit(MakeRestore(line), position);
        }
        case Keyword::Def:
            return CompileDef(position);
        case Keyword::Poke: {
            NumPtr address = NumberExpression();
            ExpectSymbol(",");
            return Emit(MakePoke(std::move(address), NumberExpression()), position);
        }
        case Keyword::Randomize:
            return Emit(MakeRandomize(), position);
        default:
            // Steps back onto the keyword just taken so the error points at it.
            m_pos--;
            Error();
        }
    }

    void TakeLineNumber(LineTarget* target) {
        target->line = TakeWholeLineNumber();
        // Recorded so its index can be set once every line's start is known.
        m_lineFixups.push_back(target);
    }

    // A line number as written after GOTO, THEN, RESTORE...: whole and in
    // the range of line numbers (checked before converting, which a number
    // such as 1E20 would not survive).
    int TakeWholeLineNumber() {
        if (Peek().kind != TokenKind::Number) Error();
        const double number = Peek().number;
        // The range is checked on the double before the cast. NaN fails the first test because
        // every comparison with it is false; 10.5 fails the floor test; 1E20 fails the range.
        if (!(number >= 0 && number <= kMaxLineNumber) || number != std::floor(number)) Error();
        Take();
        return static_cast<int>(number);
    }

    void EmitGoto(int position) {
        LineTarget* target = nullptr;
        Emit(MakeGoto(target), position);
        TakeLineNumber(target);
    }

    Target ParseTarget() {
        if (Peek().kind != TokenKind::Name) Error();
        const std::string name = SignificantName(Take().text);
        Target target;
        // Four separate slot tables, so A, A$, A(…) and A$(…) are four different variables.
        target.isString = name.back() == '$';
        if (IsSymbol("(")) {
            target.isArray = true;
            target.indices = Indices();
            target.slot =
                SlotOf(target.isString ? m_symbols.stringArrays : m_symbols.numberArrays, name);
        } else {
            target.slot = SlotOf(target.isString ? m_symbols.strings : m_symbols.numbers, name);
        }
        return target;
    }

    std::vector<Target> TargetList() {
        std::vector<Target> targets;
        do {
            targets.push_back(ParseTarget());
        } while (TakeSymbol(","));
        return targets;
    }

    void CompileLet(int position) {
        Target target = ParseTarget();
        ExpectSymbol("=");
        Operand value = Expression();
        // Assigning a string to a numeric target or the reverse is a type mismatch.
        if (value.IsString() != target.isString) Error(BasicErrorCode::TypeMismatch);
        if (!target.isArray) {
            if (target.isString)
                return Emit(MakeLetString(target.slot, std::move(value.text)), position);
            return Emit(MakeLetNumber(target.slot, std::move(value.number)), position);
        }
        // Array elements go through one general statement that gets both trees; one of them is
        // null, matching the target's type.
        Emit(MakeLetTarget(std::move(target), std::move(value.number), std::move(value.text)),
             position);
    }

    // PRINT items end at the line's end, a ":" or an ELSE.
    bool AtPrintEnd() const { return AtEnd() || IsSymbol(":") || IsKeyword(Keyword::Else); }

    void CompilePrint(int position) {
        std::vector<PrintItem> items;
        while (!AtPrintEnd()) {
            PrintItem item;
            if (IsSymbol(";") || IsSymbol(",")) {
                // A separator with no item before it: only what it does.
                item.kind = PrintItem::Nothing;
            } else if (IsKeyword(Keyword::Tab) || IsKeyword(Keyword::Spc)) {
                const bool tab = Take().keyword == Keyword::Tab;
                ExpectSymbol("(");
                item.kind = tab ? PrintItem::Tab : PrintItem::Spc;
                item.number = NumberExpression();
                ExpectSymbol(")");
            } else {
                Operand value = Expression();
                item.kind = value.IsString() ? PrintItem::Text : PrintItem::Number;
                item.number = std::move(value.number);
                item.text = std::move(value.text);
            }
            // What follows each item decides the cursor: ";" stays, "," moves to the next zone,
            // the end of the statement ends the line, and another item right after (PRINT A B)
            // stays.
            if (TakeSymbol(";"))
                item.after = kPrintStay;
            else if (TakeSymbol(","))
                item.after = kPrintNextZone;
            else
                item.after = AtPrintEnd() ? kPrintEndLine : kPrintStay;
            // "PRINT ;" alone prints nothing and stays.
            if (item.kind == PrintItem::Nothing && item.after == kPrintStay) continue;
            items.push_back(std::move(item));
        }
        // A bare PRINT emits an empty print that only ends the line, while "PRINT ;" emits
        // nothing. m_pos-1 is in range because the PRINT keyword was taken.
        if (!items.empty() || m_tokens[m_pos - 1].kind != TokenKind::Symbol ||
            m_tokens[m_pos - 1].text != ";")
            Emit(MakePrint(std::move(items)), position);
    }

    void CompileInput(int position) {
        std::string prompt;
        if (Peek().kind == TokenKind::String) {
            prompt = Take().text;
            // A prompt string must be followed by ";" or ",".
            if (!TakeSymbol(";") && !TakeSymbol(",")) Error();
        }
        Emit(MakeInput(std::move(prompt), TargetList()), position);
    }

    void CompileIf(int position) {
        NumPtr condition = NumberExpression();
        int* falseIndex = nullptr;
        // The IF statement hands back, through falseIndex, the index it jumps to when the
        // condition fails; it is set below or at the line's end.
        Emit(MakeIf(std::move(condition), falseIndex), position);
        if (IsKeyword(Keyword::Goto)) {
            const int gotoPosition = Take().position;
            EmitGoto(gotoPosition);
        } else {
            ExpectKeyword(Keyword::Then);
            // THEN followed by a number is a GOTO to that line.
            if (Peek().kind == TokenKind::Number)
                EmitGoto(Peek().position);
            else
                CompileStatements();
        }
        // In "IF A THEN IF B THEN X ELSE Y" the inner IF's statement list stops at ELSE and the
        // inner IF takes it, so an ELSE belongs to the nearest IF.
        if (TakeKeyword(Keyword::Else)) {
            int* skipElse = nullptr;
            // Without this jump the true part would run on into the ELSE part; it is patched to
            // the line's end.
            Emit(MakeJump(skipElse), position);
            m_endOfLine.push_back(skipElse);
            *falseIndex = NextIndex();
            if (Peek().kind == TokenKind::Number)
                EmitGoto(Peek().position);
            else
                CompileStatements();
        } else {
            m_endOfLine.push_back(falseIndex);
        }
    }

    void CompileFor(int position) {
        // The loop variable must be a plain numeric name; its raw text is checked for "$" before
        // shortening.
        if (Peek().kind != TokenKind::Name || Peek().text.back() == '$') Error();
        const int slot = SlotOf(m_symbols.numbers, SignificantName(Take().text));
        ExpectSymbol("=");
        NumPtr from = NumberExpression();
        ExpectKeyword(Keyword::To);
        NumPtr limit = NumberExpression();
        NumPtr step;
        // Without STEP the step tree stays null.
        if (TakeKeyword(Keyword::Step)) step = NumberExpression();
        Emit(MakeFor(slot, std::move(from), std::move(limit), std::move(step)), position);
    }

    void CompileNext(int position) {
        std::vector<int> slots;
        // A NEXT without names yields an empty slot list.
        if (Peek().kind == TokenKind::Name) {
            do {
                if (Peek().kind != TokenKind::Name || Peek().text.back() == '$') Error();
                slots.push_back(SlotOf(m_symbols.numbers, SignificantName(Take().text)));
            } while (TakeSymbol(","));
        }
        Emit(MakeNext(std::move(slots)), position);
    }

    void CompileDim(int position) {
        std::vector<DimItem> items;
        do {
            if (Peek().kind != TokenKind::Name) Error();
            const std::string name = SignificantName(Take().text);
            DimItem item;
            item.isString = name.back() == '$';
            item.slot =
                SlotOf(item.isString ? m_symbols.stringArrays : m_symbols.numberArrays, name);
            // DIM needs bounds for each name.
            if (!IsSymbol("(")) Error();
            item.bounds = Indices();
            items.push_back(std::move(item));
        } while (TakeSymbol(","));
        Emit(MakeDim(std::move(items)), position);
    }

    void CompileOn(int position) {
        NumPtr selector = NumberExpression();
        bool gosub = false;
        if (TakeKeyword(Keyword::Gosub))
            gosub = true;
        else
            ExpectKeyword(Keyword::Goto);
        // Count the targets first, then make the statement that holds them.
        std::size_t count = 0;
        // Looks ahead over "number , number , ..." without taking tokens, stopping at the first
        // non-number or at a number not followed by a comma. Example: "ON X GOTO 10,20,30" counts
        // 3. The End token stops the scan at the line's end.
        for (std::size_t i = m_pos; m_tokens[i].kind == TokenKind::Number; i += 2) {
            ++count;
            if (!(m_tokens[i + 1].kind == TokenKind::Symbol && m_tokens[i + 1].text == ",")) break;
        }
        if (count == 0) Error();
        std::vector<LineTarget*> targets;
        // MakeOn hands back count target pointers in targets, filled in the loop below.
        Emit(MakeOn(std::move(selector), gosub, targets, static_cast<int>(count)), position);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) ExpectSymbol(",");
            // Each number still passes the whole-number and range checks of TakeWholeLineNumber.
            TakeLineNumber(targets[i]);
        }
    }

    void CollectData(const std::string& text) {
        // With a null data list the item text is not scanned at all.
        if (!m_data) return; // DATA typed directly holds nothing to READ
        std::string current;
        bool quoted = false;
        bool wasQuoted = false;
        // An unquoted item loses its leading and trailing blanks; a quoted one keeps its text
        // exactly. Each item records its line for RESTORE.
        auto finish = [&] {
            std::string value = current;
            if (!wasQuoted) {
                const std::size_t first = value.find_first_not_of(' ');
                const std::size_t last = value.find_last_not_of(' ');
                value = first == std::string::npos ? std::string()
                                                   : value.substr(first, last - first + 1);
            }
            m_data->push_back({value, wasQuoted, m_line});
            current.clear();
            wasQuoted = false;
        };
        // Commas split items only outside quotes. Example: ` 1, "A,B" ,x` gives "1", then "A,B"
        // marked quoted, then "x"; the blank after the closing quote is dropped because only
        // quoted characters are kept once a quote was seen.
        for (char c : text) {
            if (c == '"') {
                // Blanks before the opening quote are not part of the item.
                if (!quoted && !wasQuoted) current.clear();
                quoted = !quoted;
                wasQuoted = true;
            } else if (c == ',' && !quoted) {
                finish();
            } else if (quoted || !wasQuoted) {
                current += c;
            }
        }
        // The last item is finished here, so an empty DATA text still yields one empty item.
        finish();
    }

    void CompileDef(int position) {
        // A function typed directly would outlive the line that holds it.
        if (m_line < 0) Error(BasicErrorCode::IllegalDirect);
        ExpectKeyword(Keyword::Fn);
        if (Peek().kind != TokenKind::Name || Peek().text.back() == '$') Error();
        const int slot = SlotOf(m_symbols.functions, SignificantName(Take().text));
        std::vector<int> parameters;
        if (TakeSymbol("(")) {
            if (!IsSymbol(")")) {
                do {
                    if (Peek().kind != TokenKind::Name || Peek().text.back() == '$') Error();
                    parameters.push_back(SlotOf(m_symbols.numbers, SignificantName(Take().text)));
                } while (TakeSymbol(","));
            }
            ExpectSymbol(")");
        }
        // The count is checked only after the whole list is parsed.
        if (parameters.size() > kMaxParameters) Error();
        ExpectSymbol("=");
        std::shared_ptr<NumExpr> body = NumberExpression();
        Emit(MakeDef(slot, std::move(parameters), std::move(body)), position);
    }

    // ( expr [, expr ...] )
    std::vector<NumPtr> Indices() {
        ExpectSymbol("(");
        std::vector<NumPtr> indices;
        do {
            indices.push_back(NumberExpression());
        } while (TakeSymbol(","));
        ExpectSymbol(")");
        return indices;
    }

    NumPtr NumberExpression() {
        Operand operand = Expression();
        if (operand.IsString()) Error(BasicErrorCode::TypeMismatch);
        return std::move(operand.number);
    }
    StrPtr StringExpression() {
        Operand operand = Expression();
        if (!operand.IsString()) Error(BasicErrorCode::TypeMismatch);
        return std::move(operand.text);
    }

    // Lowest precedence first: OR, AND, NOT, comparisons, + -, * /, unary
    // minus, ^.
    Operand Expression() {
        // Expression is the entry for every nested expression, so the depth check here covers
        // parentheses, indices and function arguments.
        if (++m_depth > kMaxNesting) Error(BasicErrorCode::FormulaTooComplex);
        Operand left = AndLevel();
        // OR and AND accept numbers only; a string on either side is a type mismatch.
        while (TakeKeyword(Keyword::Or))
            left =
                Numeric(MakeBinary(BinaryOp::Or, AsNumber(std::move(left)), AsNumber(AndLevel())));
        --m_depth;
        return left;
    }
    Operand AndLevel() {
        Operand left = NotLevel();
        while (TakeKeyword(Keyword::And))
            left =
                Numeric(MakeBinary(BinaryOp::And, AsNumber(std::move(left)), AsNumber(NotLevel())));
        return left;
    }
    Operand NotLevel() {
        if (TakeKeyword(Keyword::Not)) {
            if (++m_depth > kMaxNesting) Error(BasicErrorCode::FormulaTooComplex);
            Operand operand = Numeric(MakeNot(AsNumber(NotLevel())));
            --m_depth;
            return operand;
        }
        return Comparison();
    }
    Operand Comparison() {
        Operand left = Sum();
        // Comparisons chain left to right with numeric results, so A<B<C compares the 0-or-1 of
        // A<B with C. Strings compare only with strings.
        for (;;) {
            BinaryOp op;
            if (IsSymbol("="))
                op = BinaryOp::Eq;
            else if (IsSymbol("<>"))
                op = BinaryOp::Ne;
            else if (IsSymbol("<"))
                op = BinaryOp::Lt;
            else if (IsSymbol(">"))
                op = BinaryOp::Gt;
            else if (IsSymbol("<="))
                op = BinaryOp::Le;
            else if (IsSymbol(">="))
                op = BinaryOp::Ge;
            else
                return left;
            Take();
            Operand right = Sum();
            if (left.IsString() != right.IsString()) Error(BasicErrorCode::TypeMismatch);
            if (left.IsString())
                left = Numeric(MakeStrCompare(op, std::move(left.text), std::move(right.text)));
            else
                left = Numeric(MakeBinary(op, std::move(left.number), std::move(right.number)));
        }
    }
    Operand Sum() {
        Operand left = Product();
        for (;;) {
            // "+" joins two strings or adds two numbers; "-" accepts numbers only.
            if (TakeSymbol("+")) {
                Operand right = Product();
                if (left.IsString() != right.IsString()) Error(BasicErrorCode::TypeMismatch);
                if (left.IsString()) {
                    Operand joined;
                    joined.text = MakeConcat(std::move(left.text), std::move(right.text));
                    left = std::move(joined);
                } else {
                    left = Numeric(
                        MakeBinary(BinaryOp::Add, std::move(left.number), std::move(right.number)));
                }
            } else if (TakeSymbol("-")) {
                left = Numeric(
                    MakeBinary(BinaryOp::Sub, AsNumber(std::move(left)), AsNumber(Product())));
            } else {
                return left;
            }
        }
    }
    Operand Product() {
        Operand left = Unary();
        for (;;) {
            if (TakeSymbol("*"))
                left = Numeric(
                    MakeBinary(BinaryOp::Mul, AsNumber(std::move(left)), AsNumber(Unary())));
            else if (TakeSymbol("/"))
                left = Numeric(
                    MakeBinary(BinaryOp::Div, AsNumber(std::move(left)), AsNumber(Unary())));
            else
                return left;
        }
    }
    Operand Unary() {
        // Unary signs sit below "^": -2^2 parses as -(2^2). A "+" sign only checks that the
        // operand is numeric.
        if (TakeSymbol("-")) {
            if (++m_depth > kMaxNesting) Error(BasicErrorCode::FormulaTooComplex);
            Operand operand = Numeric(MakeNegate(AsNumber(Unary())));
            --m_depth;
            return operand;
        }
        if (TakeSymbol("+")) {
            if (++m_depth > kMaxNesting) Error(BasicErrorCode::FormulaTooComplex);
            Operand operand = Numeric(AsNumber(Unary()));
            --m_depth;
            return operand;
        }
        return Power();
    }
    Operand Power() {
        Operand left = Primary();
        // "^" groups left to right: 2^3^2 is (2^3)^2.
        while (TakeSymbol("^")) {
            // The exponent may carry its own sign: 2^-1.
            NumPtr exponent;
            if (TakeSymbol("-"))
                exponent = MakeNegate(AsNumber(Primary()));
            else
                exponent = AsNumber(Primary());
            left =
                Numeric(MakeBinary(BinaryOp::Pow, AsNumber(std::move(left)), std::move(exponent)));
        }
        return left;
    }

    Operand Primary() {
        const Token& token = Peek();
        if (token.kind == TokenKind::Number) {
            // A literal beyond the range of numbers (1E999).
            if (!std::isfinite(token.number)) Error(BasicErrorCode::Overflow);
            Take();
            return Numeric(MakeNumConst(token.number));
        }
        if (token.kind == TokenKind::String) {
            Take();
            Operand operand;
            operand.text = MakeStrConst(token.text);
            return operand;
        }
        if (TakeSymbol("(")) {
            Operand inner = Expression();
            ExpectSymbol(")");
            return inner;
        }
        // A name is a variable or array element; a keyword here must be a function.
        if (token.kind == TokenKind::Name) return Variable();
        if (token.kind == TokenKind::Keyword) return FunctionCall();
        Error();
    }

    Operand Variable() {
        const std::string name = SignificantName(Take().text);
        const bool isString = name.back() == '$';
        Operand operand;
        // An index list after the name selects the array tables, so A(1) and A use different
        // slots.
        if (IsSymbol("(")) {
            std::vector<NumPtr> indices = Indices();
            if (isString)
                operand.text =
                    MakeStrArrayElement(SlotOf(m_symbols.stringArrays, name), std::move(indices));
            else
                operand.number =
                    MakeNumArrayElement(SlotOf(m_symbols.numberArrays, name), std::move(indices));
        } else if (isString) {
            operand.text = MakeStrVar(SlotOf(m_symbols.strings, name));
        } else {
            operand.number = MakeNumVar(SlotOf(m_symbols.numbers, name));
        }
        return operand;
    }

    Operand FunctionCall() {
        const Keyword keyword = Take().keyword;
        struct Simple {
            Keyword keyword;
            NumFunction function;
        };
        // Functions with one numeric argument in parentheses; anything else falls to the switch
        // below.
        static constexpr Simple kSimple[] = {
            {Keyword::Int, NumFunction::Int}, {Keyword::Abs, NumFunction::Abs},
            {Keyword::Sgn, NumFunction::Sgn}, {Keyword::Sqr, NumFunction::Sqr},
            {Keyword::Rnd, NumFunction::Rnd}, {Keyword::Sin, NumFunction::Sin},
            {Keyword::Cos, NumFunction::Cos}, {Keyword::Tan, NumFunction::Tan},
            {Keyword::Atn, NumFunction::Atn}, {Keyword::Log, NumFunction::Log},
            {Keyword::Exp, NumFunction::Exp}, {Keyword::Peek, NumFunction::Peek},
        };
        for (const Simple& simple : kSimple) {
            if (simple.keyword != keyword) continue;
            ExpectSymbol("(");
            NumPtr argument = NumberExpression();
            ExpectSymbol(")");
            return Numeric(MakeFunction(simple.function, std::move(argument)));
        }
        Operand operand;
        switch (keyword) {
        case Keyword::Len:
        case Keyword::Val:
        case Keyword::Asc: {
            ExpectSymbol("(");
            StrPtr argument = StringExpression();
            ExpectSymbol(")");
            if (keyword == Keyword::Len) return Numeric(MakeLen(std::move(argument)));
            if (keyword == Keyword::Val) return Numeric(MakeVal(std::move(argument)));
            return Numeric(MakeAsc(std::move(argument)));
        }
        case Keyword::LeftS:
        case Keyword::RightS:
        case Keyword::MidS: {
            ExpectSymbol("(");
            StrPtr text = StringExpression();
            ExpectSymbol(",");
            NumPtr a = NumberExpression();
            NumPtr b;
            // MID$ takes an optional length; without it b stays null. LEFT$ and RIGHT$ take
            // exactly two arguments.
            if (keyword == Keyword::MidS && TakeSymbol(",")) b = NumberExpression();
            ExpectSymbol(")");
            if (keyword == Keyword::LeftS)
                operand.text = MakeLeft(std::move(text), std::move(a));
            else if (keyword == Keyword::RightS)
                operand.text = MakeRight(std::move(text), std::move(a));
            else
                operand.text = MakeMid(std::move(text), std::move(a), std::move(b));
            return operand;
        }
        case Keyword::ChrS:
        case Keyword::StrS: {
            ExpectSymbol("(");
            NumPtr argument = NumberExpression();
            ExpectSymbol(")");
            operand.text = keyword == Keyword::ChrS ? MakeChr(std::move(argument))
                                                    : MakeStr(std::move(argument));
            return operand;
        }
        case Keyword::Fn: {
            // A function name must be numeric; arguments are optional and their count is not
            // compared with any DEF here.
            if (Peek().kind != TokenKind::Name || Peek().text.back() == '$') Error();
            const int slot = SlotOf(m_symbols.functions, SignificantName(Take().text));
            std::vector<NumPtr> arguments;
            if (TakeSymbol("(")) {
                do {
                    arguments.push_back(NumberExpression());
                } while (TakeSymbol(","));
                ExpectSymbol(")");
            }
            return Numeric(MakeFnCall(slot, std::move(arguments)));
        }
        default:
            // Steps back onto the keyword so the error points at it.
            m_pos--;
            Error();
        }
    }

    static Operand Numeric(NumPtr number) {
        Operand operand;
        operand.number = std::move(number);
        return operand;
    }
    // Unwraps a numeric operand, raising TypeMismatch for a string.
    NumPtr AsNumber(Operand operand) {
        if (operand.IsString()) Error(BasicErrorCode::TypeMismatch);
        return std::move(operand.number);
    }

    const std::vector<Token>& m_tokens;
    std::size_t m_pos = 0;
    int m_line;
    SymbolTable& m_symbols;
    std::vector<StatementPtr>& m_out;
    std::vector<LineTarget*>& m_lineFixups;
    // Null for a typed line, whose DATA is not collected.
    std::vector<Machine::DataItem>* m_data;
    int m_base;
    // Current expression nesting, raised and lowered around each recursive step.
    int m_depth = 0;
    // Index fields of this line's statements still to be set to the line's end.
    std::vector<int*> m_endOfLine;
};

// A target naming a line that does not exist gets index -1, the value StatementOfLine returns when
// the line is missing.
void ResolveTargets(const CompiledProgram& program, const std::vector<LineTarget*>& fixups) {
    for (LineTarget* target : fixups)
        target->index = program.StatementOfLine(target->line);
}
} // namespace

int CompiledProgram::StatementOfLine(int line) const {
    const auto found =
        std::lower_bound(lineStarts.begin(), lineStarts.end(), std::make_pair(line, -1));
    if (found == lineStarts.end() || found->first != line) return -1;
    return found->second;
}

int CompiledProgram::LineOfStatement(int index) const {
    // Out-of-range indices give -1 instead of reading past the vector.
    if (index < 0 || index >= static_cast<int>(statements.size())) return -1;
    return statements[static_cast<std::size_t>(index)]->line;
}

CompiledProgram CompileProgram(const ProgramStore& store, SymbolTable& symbols) {
    CompiledProgram program;
    program.version = store.Version();
    std::vector<LineTarget*> fixups;
    for (const auto& [number, text] : store.Lines()) {
        const std::size_t start = program.statements.size();
        const std::size_t dataStart = program.data.size();
        const std::size_t fixupStart = fixups.size();
        // Recorded before compiling, so even a line that fails keeps its entry, pointing at its
        // failure statement.
        program.lineStarts.emplace_back(number, static_cast<int>(start));
        try {
            const std::vector<Token> tokens = Tokenize(text);
            LineCompiler compiler(tokens, number, symbols, program.statements, fixups,
                                  &program.data, 0);
            compiler.CompileLine();
        } catch (const BasicError& error) {
            // The line is kept as one statement that raises its error there.
            program.statements.resize(start);
            program.data.resize(dataStart);
            fixups.resize(fixupStart);
            StatementPtr failure = MakeFailure(error.code);
            failure->line = number;
            failure->position = error.position;
            program.statements.push_back(std::move(failure));
        }
    }
    // A closing END stops a run that goes past the last line; it carries the last line number, or
    // -1 for an empty program.
    StatementPtr end = MakeEnd();
    end->line = store.Lines().empty() ? -1 : store.Lines().rbegin()->first;
    end->position = 0;
    program.statements.push_back(std::move(end));
    // Resolved only after every line is compiled, so forward jumps find their targets.
    ResolveTargets(program, fixups);
    return program;
}

std::vector<StatementPtr> CompileDirect(const std::string& text, SymbolTable& symbols,
                                        const CompiledProgram& program, int base) {
    std::vector<StatementPtr> statements;
    std::vector<LineTarget*> fixups;
    const std::vector<Token> tokens = Tokenize(text);
    // A typed line has line -1, no data list, and statement indices starting at base; its jumps
    // resolve against the stored program's lines. Its compile errors are not caught here.
    LineCompiler compiler(tokens, -1, symbols, statements, fixups, nullptr, base);
    compiler.CompileLine();
    StatementPtr end = MakeEnd();
    end->line = -1;
    statements.push_back(std::move(end));
    ResolveTargets(program, fixups);
    return statements;
}
