// Compilations and evaluations per second of representative report expressions. Beside the
// evaluator's figure stands its floor where there is one: the same expression as a plain tree of
// nodes, walked by recursion that returns values by copy; and the target where there is one.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "report/expressions/QREvEnvironment.h"
#include "report/expressions/QREvaluator.h"
#include "testing/QRTestDataSet.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the action repeatedly for about the given time; returns runs per second.
double RunsPerSecond(const std::function<void()>& action, double seconds = 0.5) {
    long runs = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    // Runs in batches of 100 so the clock is read once per batch. The loop ends only once elapsed
    // reaches seconds, so a positive seconds never divides by zero: 3,000,000 runs in 0.5 s gives
    // 6,000,000 per second.
    do {
        for (int i = 0; i < 100; ++i) action();
        runs += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return runs / elapsed;
}

// ---- the floor ----

struct FloorValue {
    // Defaults to an integer, so IntegerValue only needs to set the integer field.
    TQREvResultKind kind = rkInteger;
    int integer = 0;
    double number = 0.0;
    String text;
};

struct FloorNode {
    // A Constant node holds its value; Upper and Str use only left; the other ops use both left
    // and right.
    enum Op { Constant, Add, Subtract, Multiply, Divide, Upper, Str } op = Constant;
    FloorValue value;
    std::unique_ptr<FloorNode> left;
    std::unique_ptr<FloorNode> right;
};

using Node = std::unique_ptr<FloorNode>;

FloorValue IntegerValue(int value) {
    FloorValue result;
    result.integer = value;
    return result;
}

FloorValue NumberValue(double value) {
    FloorValue result;
    result.kind = rkFloat;
    result.number = value;
    return result;
}

Node Integer(int value) {
    auto node = std::make_unique<FloorNode>();
    node->value = IntegerValue(value);
    return node;
}

Node Number(double value) {
    auto node = std::make_unique<FloorNode>();
    node->value = NumberValue(value);
    return node;
}

Node Text(const wchar_t* text) {
    auto node = std::make_unique<FloorNode>();
    node->value.kind = rkString;
    node->value.text = text;
    return node;
}

// The right operand defaults to null for the unary ops.
Node Apply(FloorNode::Op op, Node left, Node right = nullptr) {
    auto node = std::make_unique<FloorNode>();
    node->op = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

double AsNumber(const FloorValue& value) {
    return value.kind == rkInteger ? value.integer : value.number;
}

// Every call returns a FloorValue by copy, text included.
FloorValue Walk(const FloorNode& node) {
    switch (node.op) {
    case FloorNode::Constant: return node.value;
    case FloorNode::Upper: {
        FloorValue value = Walk(*node.left);
        value.text = AnsiUpperCase(value.text);
        return value;
    }
    case FloorNode::Str: {
        FloorValue value;
        value.kind = rkString;
        // Str formats the left result's integer field whatever its kind.
        value.text = IntToStr(Walk(*node.left).integer);
        return value;
    }
    default: break;
    }
    FloorValue a = Walk(*node.left);
    const FloorValue b = Walk(*node.right);
    // A string on the left makes any binary op append the right's text; a number on the right adds
    // its empty text.
    if (a.kind == rkString) {
        a.text += b.text;
        return a;
    }
    // Integer operands stay integer except in Divide, so 7 / 2 gives 3.5 and not 3.
    if (a.kind == rkInteger && b.kind == rkInteger && node.op != FloorNode::Divide) {
        switch (node.op) {
        case FloorNode::Add: return IntegerValue(a.integer + b.integer);
        case FloorNode::Subtract: return IntegerValue(a.integer - b.integer);
        default: return IntegerValue(a.integer * b.integer);
        }
    }
    const double x = AsNumber(a);
    const double y = AsNumber(b);
    switch (node.op) {
    case FloorNode::Add: return NumberValue(x + y);
    case FloorNode::Subtract: return NumberValue(x - y);
    case FloorNode::Multiply: return NumberValue(x * y);
    // Divide and any mix involving a float are computed in double.
    default: return NumberValue(x / y);
    }
}

// (12 + 30) * 2 - 7 / 2 + 1.5 * 4
Node ArithmeticFloor() {
    using enum FloorNode::Op;
    // Traced through Walk: 12 + 30 = 42, times 2 is 84, minus 3.5 is 80.5, plus 1.5 * 4 = 6.0
    // gives 86.5.
    return Apply(Add,
                 Apply(Subtract, Apply(Multiply, Apply(Add, Integer(12), Integer(30)), Integer(2)),
                       Apply(Divide, Integer(7), Integer(2))),
                 Apply(Multiply, Number(1.5), Integer(4)));
}

// 'Curriculo de ' + 'Maria' + ' ' + UPPER('silva') + ' - ' + STR(2026)
Node ConcatenationFloor() {
    using enum FloorNode::Op;
    // Built left to right as a chain of Adds, giving "Curriculo de Maria SILVA - 2026".
    Node text = Apply(Add, Text(L"Curriculo de "), Text(L"Maria"));
    text = Apply(Add, std::move(text), Text(L" "));
    text = Apply(Add, std::move(text), Apply(Upper, Text(L"silva")));
    text = Apply(Add, std::move(text), Text(L" - "));
    return Apply(Add, std::move(text), Apply(Str, Integer(2026)));
}

// ---- the samples ----

struct Sample {
    const char* label;
    const wchar_t* expression;
    // Selects Accumulate instead of Evaluate for the timed runs.
    bool accumulate;
    // Null when the sample has no floor tree; the table then shows "-".
    Node (*floor)();
    double target;  // evaluations per second; 0: none
};

}  // namespace

int main() {
    InitializeExpressionEngine(L"Folhavida");
    FakeDataSet data(L"Data");
    // With Amount at 12.5, each accumulation of SUM(Amount * 2) adds 25.
    FakeField& amount = data.AddField(L"Amount", TQRFieldKind::Float);
    amount.number = 12.5;
    TQRDataSetList dataSets{&data};
    TQREvEnvironment functions;
    functions.DefineEntry(L"PAGENUMBER", L"0");
    functions.Compile();
    // PAGENUMBER is set to 3 after the environment is compiled, so the IF sample takes its first
    // branch.
    TQREvEnvironment::AssignIntegerConstant(functions.FindConstant(L"PAGENUMBER"), 3);

    const Sample samples[] = {
        {"arithmetic", L"(12 + 30) * 2 - 7 / 2 + 1.5 * 4", false, ArithmeticFloor, 10e6},
        {"string concatenation", L"'Curriculo de ' + 'Maria' + ' ' + UPPER('silva') + ' - ' + STR(2026)", false,
         ConcatenationFloor, 0},
        {"IF with comparison", L"IF(PAGENUMBER > 1, 'Pagina ' + STR(PAGENUMBER), '')", false, nullptr, 0},
        {"aggregate SUM (accumulate)", L"SUM(Amount * 2)", true, nullptr, 0},
    };
    std::printf("%-28s %16s %16s %16s %16s\n", "expression", "compilations/s", "evaluations/s", "floor evals/s",
                "target evals/s");
    for (const Sample& sample : samples) {
        TQREvaluator evaluator;
        evaluator.SetEnvironment(&functions);
        evaluator.BindDataSets(&dataSets);
        const String text = sample.expression;
        const double compilations = RunsPerSecond([&] { evaluator.Compile(text); });
        // Compiled once more outside the timing, so the evaluation runs use a compiled expression.
        evaluator.Compile(text);
        const double evaluations = RunsPerSecond([&] {
            if (sample.accumulate)
                evaluator.Accumulate();
            else
                evaluator.Evaluate();
        });
        char floor[32] = "-";
        if (sample.floor != nullptr) {
            const Node tree = sample.floor();
            // The sink keeps each walk's result in use; multiplying it by 0.0 leaves the printed
            // figure equal to walks.
            double sink = 0.0;
            const double walks = RunsPerSecond([&] {
                const FloorValue value = Walk(*tree);
                sink += value.number + static_cast<double>(value.text.size());
            });
            std::snprintf(floor, sizeof floor, "%.0f", walks + sink * 0.0);
        }
        char target[32] = "-";
        if (sample.target > 0) std::snprintf(target, sizeof target, "%.0f", sample.target);
        std::printf("%-28s %16.0f %16.0f %16s %16s   -> %s\n", sample.label, compilations, evaluations, floor, target,
                    StringToUtf8(ResultAsText(evaluator.Evaluate())).c_str());
    }
    // Released only after the last evaluator that uses this environment has gone out of scope.
    functions.Release();

    // Compilation time grows linearly with the text length.
    for (int length : {1000, 10000, 100000}) {
        // For length 1000 the text is the quote, 1000 x characters and "' + 'y'", 1008 characters
        // in all.
        const String text = L"'" + String(static_cast<size_t>(length), L'x') + L"' + 'y'";
        TQREvaluator evaluator;
        // Runs for 0.3 s per length, on an evaluator with no environment or datasets bound.
        const double compilations = RunsPerSecond([&] { evaluator.Compile(text); }, 0.3);
        std::printf("string literal of %6d characters: %12.0f compilations/s\n", length, compilations);
    }
    return 0;
}
