// Expressions and what the evaluator makes of them: values, and failures with number, position and text.
#include "reader/gridmath/ErrorTexts.h"
#include "reader/gridmath/GridMath.h"
#include "reader/gridmath/Library.h"
#include "reader/gridmath/Names.h"
#include "reader/gridmath/Scanning.h"
#include "reader/gridmath/functions/Functions.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <string>
#include <vector>

using namespace reader::gridmath;

namespace {

constexpr double kP = 3.14159265358979; // the evaluator's pi

struct ValueCase {
    std::string expression;
    double expected;
    double tolerance; // absolute; 0 asks for the same double up to a few units in the last place
};

void ExpectValue(const ValueCase& c) {
    SCOPED_TRACE("expression: " + c.expression);
    GridMath m;
    ASSERT_TRUE(m.StoreExpression(c.expression)) << m.ErrorID() << " " << m.ErrorDescription();
    const double v = m.Eval();
    EXPECT_EQ(m.ErrorID(), 0) << m.ErrorDescription();
    if (c.tolerance == 0)
        EXPECT_DOUBLE_EQ(v, c.expected);
    else
        EXPECT_NEAR(v, c.expected, c.tolerance);
}

struct FailureCase {
    std::string expression;
    bool parses; // false: StoreExpression refuses it; true: it parses and Eval fails
    int id;
    int pos;
    std::string message;
};

void ExpectFailure(const FailureCase& c) {
    SCOPED_TRACE("expression: " + c.expression);
    GridMath m;
    EXPECT_EQ(m.StoreExpression(c.expression), c.parses);
    EXPECT_EQ(m.Eval(), 0.0);
    EXPECT_EQ(m.ErrorID(), c.id);
    EXPECT_EQ(m.ErrorPos(), c.pos);
    EXPECT_EQ(m.ErrorDescription(), c.message);
}

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace

TEST(GridMathValues, PrioritiesAndOperators) {
    const std::vector<ValueCase> cases = {
        {"5", 5, 0},
        {"-5", -5, 0},
        {"2+3*4", 14, 0},
        {"2*3+4", 10, 0},
        {"2*3+4*5", 26, 0},
        {"1+2*3+4", 11, 0},
        {"8/2/2", 2, 0},
        {"2^3^2", 64, 0},
        {"-2^2", -4, 0},
        {"2-3-4", -5, 0},
        {"(2+3)*4", 20, 0},
        {"2*(3+4)^2", 98, 0},
        {"(2+3]", 5, 0},
        {"[2+{3*(1+1)}]", 8, 0},
        {"(-3)", -3, 0},
        {"[-3]", -3, 0},
        {"{-3}", -3, 0},
        {"|-3|", 3, 0},
        {"|2-5|*2", 6, 0},
        {"2-(-3)", 5, 0},
        {"50%", 0.5, 0},
        {"50%+1", 1.5, 0},
        {"50%2", 5.02, 0},
        {"5!", 120, 0},
        {"3!!", 720, 0},
        {"3!+1", 7, 0},
        {"7\\2", 3, 0},
        {"7.5\\2", 4, 0},
        {"-7\\2", -3, 0},
        {"6.5\\2", 3, 0},
        {"2^0.5", std::sqrt(2.0), 0},
        {"0^1", 0, 0},
        {"(-2)^3", -8, 0},
        // blanks are passed over, also inside numbers and between a number and its operator
        {"  1+2  ", 3, 0},
        {"3 *4 ", 12, 0},
        {"1 2", 12, 0},
        {"1.5E-3", 0.0015, 0},
        {"1.5E -3", 0.0015, 0},
        {"1.5e+3", 1500, 0},
        {".5+1", 1.5, 0},
        // names taken as variables count as 0; a number before x, y or z is a product
        {"x+1", 1, 0},
        {"2x+3", 3, 0},
        {"2.5y-1", -1, 0},
        {"x2+X2+1", 1, 0},
        {"e+1", 1, 0},
        {"mass*2+7", 7, 0},
        // comparisons, chains and guarded products
        {"3<>3", 0, 0},
        {"3>=3", 1, 0},
        {"3=>4", 0, 0},
        {"2=<3", 1, 0},
        {"2<=3", 1, 0},
        {"2 <= 3", 1, 0},
        {"3=3", 1, 0},
        {"1+1>1", 1, 0},
        {"1<2<3", 1, 0},
        {"1<5<3", 0, 0},
        {"1<x<3", 0, 0},
        {"(3>1)*sqr(4)", 2, 0},
        {"(2<1)*sqr(-4)", 0, 0},
        {"sqr(-4)*(2<1)", 0, 0},
        {"(2<1)*(1<3)*sqr(-4)", 0, 0},
        {"(x>0)*sqr(x-1)+5", 5, 0},
        // logical functions
        {"and(2,0)", 0, 0},
        {"and(2,-1)", 1, 0},
        {"or(0,-1)", 1, 0},
        {"or(0,0)", 0, 0},
        {"not(0)", 1, 0},
        {"not(3)", 0, 0},
        {"xor(1,0)", 1, 0},
        {"xor(1,1)", 0, 0},
        {"nand(1,1)", 0, 0},
        {"nand(1,0)", 1, 0},
        {"nor(0,0)", 1, 0},
        {"nor(0,1)", 0, 0},
        {"nxor(0,0)", 1, 0},
        {"nxor(1,0)", 0, 0},
    };
    for (const auto& c : cases)
        ExpectValue(c);
}

TEST(GridMathValues, FunctionsInPlaceAndAngles) {
    const std::vector<ValueCase> cases = {
        {"log(e#)", 1, 1e-14},
        {"ln(e#)", 1, 1e-14},
        {"logn(8,2)", 3, 1e-14},
        {"exp(0)", 1, 0},
        {"cbr(-8)", -2, 1e-14},
        {"sgn(-0.5)", -1, 0},
        {"sgn(0)", 0, 0},
        {"int(-2.5)", -3, 0},
        {"fix(-2.5)", -2, 0},
        {"abs(-2)", 2, 0},
        {"neg(4)", -4, 0},
        {"sqr(16)", 4, 0},
        {"SIN(0)", 0, 0},
        {"Sin (0)+1", 1, 0},
        {"deg(180)", kP, 1e-14},
        {"rad(1)", 1, 0},
        {"grad(200)", kP, 1e-14},
        {"cos(0)", 1, 0},
        {"tan(pi/4)", 1, 1e-14},
        {"sec(0)", 1, 0},
        {"csc(pi2#)", 1, 1e-14},
        {"cot(pi4#)", 1, 1e-14},
        {"acot(0)", kP / 2, 0},
        {"atan(1)*4", kP, 1e-14},
        {"atn(1)*4", kP, 1e-14},
        {"asin(1)", 1.570796326794895, 0},
        {"asin(0.5)", std::asin(0.5), 1e-15},
        {"acos(1)", 0, 0},
        {"acos(-1)", kP, 0},
        {"acos(0.5)", std::acos(0.5), 1e-15},
        {"acsc(2)", std::asin(0.5), 1e-15},
        {"asec(2)", std::acos(0.5), 1e-15},
        {"cosh(1)", std::cosh(1.0), 1e-15},
        {"sinh(1)", std::sinh(1.0), 1e-15},
        {"tanh(0.5)", std::tanh(0.5), 1e-15},
        {"acosh(2)", std::acosh(2.0), 1e-15},
        {"asinh(1)", std::asinh(1.0), 1e-15},
        {"atanh(0.5)", std::atanh(0.5), 1e-15},
        {"sech(1)", 1 / std::cosh(1.0), 1e-15},
        {"csch(1)", 1 / std::sinh(1.0), 1e-15},
        {"coth(1)", 1 / std::tanh(1.0), 1e-15},
        {"asech(0.5)", std::acosh(2.0), 1e-15},
        {"acsch(1)", std::asinh(1.0), 1e-15},
        {"acoth(2)", std::atanh(0.5), 1e-15},
        // the library routines with their own rules
        {"round(2.5,0)", 2, 0},
        {"round(-2.5,0)", -3, 0},
        {"round(2.51,0)", 3, 0},
        {"round(1234,-2)", 1200, 0},
        {"round(3.14159,2)", 3.14, 1e-15},
        {"dec(3.75)", 0.75, 0},
        {"dec(-3.75)", -0.75, 0},
        {"dec(12.3)", 0.3, 0},
        {"mod(7,3)", 1, 0},
        {"mod(7,-3)", 1, 0},
        {"mod(-7,3)", 2, 0},
        {"mod(-6,3)", 0, 0},
        {"mod(7.9,3)", 1, 0},
        {"root(-8,3)", -2, 1e-14},
        {"root(16,4.7)", 2, 1e-15},
        {"root(27,-3)", 1.0 / 3, 1e-15},
        {"fact(0)", 1, 0},
        {"fact(5)", 120, 0},
        {"fact(170)", 7.257415615307999e306, 1e292},
        {"comb(5,2)", 10, 0},
        {"comb(6,4)", 15, 0},
        {"comb(5,5)", 1, 0},
        {"comb(5,0)", 1, 0},
        {"comb(0,0)", 1, 0},
        {"comb(3,5)", 0, 0},
        {"comb(50,25)", 126410606437752.0, 0},
        {"perm(5,2)", 20, 0},
        {"perm(5,5)", 120, 0},
        {"perm(5,0)", 1, 0},
        {"perm(3,5)", 0, 0},
        {"clip(5,1,3)", 3, 0},
        {"clip(0,1,3)", 1, 0},
        {"clip(2,1,3)", 2, 0},
        {"step(2,2)", 1, 0},
        {"step(1,2)", 0, 0},
    };
    for (const auto& c : cases)
        ExpectValue(c);
}

TEST(GridMathValues, ListFunctionsTakeAnyNumberOfArguments) {
    std::string twenty = "sum(1";
    for (int i = 2; i <= 20; ++i)
        twenty += "," + std::to_string(i);
    twenty += ")";
    const std::vector<ValueCase> cases = {
        {"max(1,2,3)", 3, 0},
        {"max(1,2+3,4)", 5, 0},
        {"max(1,2,3+4)", 7, 0},
        {"max(3,1,2)", 3, 0},
        {"max(2,9)", 9, 0},
        {"min(3,7,5)", 3, 0},
        {"min(4,-1,2,8)", -1, 0},
        {"2*max(1,2,3)+1", 7, 0},
        {"max(1,max(2,9,3),5)", 9, 0},
        {"sum(max(1,2),min(3,4,5),6)", 11, 0},
        {"mean(1,2,3)", 2, 0},
        {"mean(1,2,3,4)", 2.5, 0},
        {"var(1,2,3,4)", 5.0 / 3, 1e-15},
        {"varp(1,3)", 1, 0},
        {"stdev(1,3)", std::sqrt(2.0), 1e-15},
        {"stdevp(2,4,4,4,5,5,7,9)", 2, 1e-15},
        {"meanq(3,4)", std::sqrt(12.5), 1e-15},
        {"meang(2,8)", 4, 1e-14},
        {"gcd(12,18)", 6, 0},
        {"mcd(12,18)", 6, 0},
        {"gcd(12,18,8)", 2, 0},
        {"gcd(0,5)", 5, 0},
        {"gcd(0,0)", 0, 0},
        {"lcm(4,6)", 12, 0},
        {"mcm(4,6)", 12, 0},
        {"lcm(4,6,10)", 60, 0},
        {"lcm(0,5)", 0, 0},
        {twenty, 210, 0},
        {"clip(1+1,sum(0,1),3)", 2, 0},
        {"dnorm(0,0,1)*0+max(1,2,3,4,5,6)", 6, 0},
    };
    for (const auto& c : cases)
        ExpectValue(c);
}

TEST(GridMathValues, ConstantsUnitsAndAngles) {
    const std::vector<ValueCase> cases = {
        {"pi", kP, 0},
        {"PI", kP, 0},
        {"pi#", kP, 0},
        {"PI#", kP, 0},
        {"2*pi", 2 * kP, 0},
        {"pi2#", kP / 2, 0},
        {"pi3#", kP / 3, 0},
        {"pi4#", kP / 4, 0},
        {"e#", 2.71828182845905, 0},
        {"eu#", 0.577215664901533, 0},
        {"phi#", 1.61803398874989, 0},
        {"g#", 9.80665, 0},
        {"G#", 6.672e-11, 1e-25},
        {"c#", 299792458, 1e-6},
        {"h#", 6.6260755e-34, 1e-48},
        {"A#", 6.0221367e23, 1e9},
        {"R#", 8.31451, 0},
        {"5kg", 5, 1e-15},
        {"500g", 0.5, 0},
        {"1.5kHz", 1500, 0},
        {"2\xB5s", 2e-6, 1e-21},
        {"2us", 2e-6, 1e-21},
        {"3cm", 0.03, 1e-17},
        {"5m", 5, 0},
        {"5mm", 0.005, 1e-18},
        {"5ohm", 5, 0},
        {"5Ohm", 5, 0},
        {"2bar", 2, 0},
        {"5E3m", 5000, 0},
        {"4MW+1", 4000001, 0},
        {"3nF", 3e-9, 1e-24},
        {"2mrad", 0.002, 1e-18},
        {"12d30m", 12.5, 0},
        {"12d30m36s", 12.51, 1e-13},
        {"12d60m", 13, 0},
        {"12d30m+1", 13.5, 0},
        {"0d0m30s*3600", 30, 1e-12},
    };
    for (const auto& c : cases)
        ExpectValue(c);
}

TEST(GridMathValues, CalendarFunctions) {
    const std::vector<ValueCase> cases = {
        {"year(0)", 1899, 0},
        {"month(0)", 12, 0},
        {"day(0)", 30, 0},
        {"day(-1.25)", 29, 0},
        {"hour(-1.25)", 6, 0},
        {"dateserial(2024,2,29)", 45351, 0},
        {"dateserial(2024,13,1)", 45658, 0},
        {"day(dateserial(2024,3,0))", 29, 0},
        {"year(dateserial(2023,14,1))", 2024, 0},
        {"month(dateserial(2023,14,1))", 2, 0},
        {"month(dateserial(2024,0,1))", 12, 0},
        {"dateserial(2024.5,2,29)", 45351, 0},
        {"year(45351.75)", 2024, 0},
        {"month(45351.75)", 2, 0},
        {"day(45351.75)", 29, 0},
        {"hour(45351.75)", 18, 0},
        {"timeserial(12,0,0)", 0.5, 0},
        {"hour(timeserial(1,90,0))", 2, 0},
        {"minute(timeserial(1,90,0))", 30, 0},
        {"second(timeserial(0,0,75))", 15, 0},
        {"minute(timeserial(0,0,75))", 1, 0},
        {"second(0.9999999)", 0, 0},
        {"day(0.9999999)", 31, 0},
        // A time that rounds to midnight is the start of the next day, below date number 0 too.
        {"day(-0.99999999)", 31, 0},
        {"hour(-0.99999999)", 0, 0},
        {"day(-1.99999999)", 30, 0},
        {"year(2958465.999)", 9999, 0},
    };
    for (const auto& c : cases)
        ExpectValue(c);
    // The last second of 9999 that rounds to midnight would be a year 10000.
    ExpectFailure({"year(2958465.9999999)", true, 14, 5, "Evaluation error < year(2958465.9999999) > at pos: 5"});
}

TEST(GridMathValues, CurrentDateAndTimeConstants) {
    GridMath m;
    for (const char* e : {"date#", "Date#", "DATE#"}) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(m.StoreExpression(e));
        EXPECT_EQ(m.Eval(), QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    }
    ASSERT_TRUE(m.StoreExpression("year(now#)"));
    EXPECT_EQ(m.Eval(), QDate::currentDate().year());
    ASSERT_TRUE(m.StoreExpression("time#"));
    const double t = m.Eval();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1);
    ASSERT_TRUE(m.StoreExpression("now#-date#"));
    EXPECT_NEAR(m.Eval(), t, 2.0 / 86400);
    ASSERT_TRUE(m.StoreExpression("rnd(10)"));
    for (int i = 0; i < 20; ++i) {
        const double r = m.Eval();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 10);
    }
}

TEST(GridMathFailures, ParseFailuresGiveNumberPositionAndText) {
    const std::vector<FailureCase> cases = {
        {"", false, 8, 0, "missing argument"},
        {"   ", false, 8, 0, "missing argument"},
        {"2*-3", false, 8, 3, "missing argument"},
        {"2^-1", false, 8, 3, "missing argument"},
        {"2+*3", false, 8, 3, "missing argument"},
        {"2+", false, 8, 2, "missing argument"},
        {"()", false, 8, 2, "missing argument"},
        {"x< =1", false, 8, 4, "missing argument"},
        {")2", false, 9, 1, "Too many arguments at pos: 1"},
        {"2)", false, 9, 2, "Too many arguments at pos: 2"},
        {"1,2", false, 9, 2, "Too many arguments at pos: 2"},
        {"((2)", false, 11, 1, "Not enough closing brackets"},
        {"|2", false, 4, 1, "abs symbols |.| mismatch"},
        {"2|3|", false, 5, 2, "Syntax error at pos: 2"},
        {"(2)(3)", false, 5, 4, "Syntax error at pos: 4"},
        {"2(3)", false, 5, 2, "Syntax error at pos: 2"},
        {"(2)3", false, 5, 4, "Syntax error at pos: 4"},
        {"(2).5", false, 5, 4, "Syntax error at pos: 4"},
        {"|2|x", false, 5, 4, "Syntax error at pos: 4"},
        {"5!2", false, 5, 3, "Syntax error at pos: 3"},
        {"1<<2", false, 5, 3, "Syntax error at pos: 3"},
        {"1==2", false, 5, 3, "Syntax error at pos: 3"},
        {"1><2", false, 5, 3, "Syntax error at pos: 3"},
        {"foo(3)", false, 6, 1, "Function < foo > unknown at pos: 1"},
        {"1+foo(3)", false, 6, 3, "Function < foo > unknown at pos: 3"},
        {"2a", false, 12, 2, "Syntax error: 2a"},
        {"a.b", false, 12, 3, "Syntax error: a.b"},
        {"5T", false, 12, 2, "Syntax error: 5T"},
        {"5min+1", false, 12, 5, "Syntax error: 5min"},
        {"1e400", false, 12, 5, "Syntax error: 1e400"},
        {"Pi", false, 19, 2, "Constant unknown: Pi"},
        {"Pi#", false, 19, 3, "Constant unknown: Pi"},
        {"foo#+1", false, 19, 5, "Constant unknown: foo"},
        {"d1m", false, 21, 3, "Wrong DMS format"},
        {"12d", false, 21, 3, "Wrong DMS format"},
        {"12d61m+1", false, 21, 7, "Wrong DMS format"},
        {"12d30m61s", false, 21, 9, "Wrong DMS format"},
        {"12d30m36", false, 21, 8, "Wrong DMS format"},
        {"12d30m36sx", false, 21, 10, "Wrong DMS format"},
        {"mod(7)", false, 8, 6, "missing argument"},
        {"mod(7,3,1)", false, 9, 8, "Too many arguments at pos: 8"},
        {"max(5)", false, 8, 6, "missing argument"},
        {"dnorm(1,2)", false, 8, 10, "missing argument"},
    };
    for (const auto& c : cases)
        ExpectFailure(c);
}

TEST(GridMathFailures, EvaluationFailuresNameTheEntry) {
    const std::vector<FailureCase> cases = {
        {"1/0", true, 16, 2, "Evaluation error < 1 / 0 > at pos: 2"},
        {"0^0", true, 16, 2, "Evaluation error < 0 ^ 0 > at pos: 2"},
        {"0^-1", false, 8, 3, "missing argument"},
        {"0^(-1)", true, 16, 2, "Evaluation error < 0 ^ -1 > at pos: 2"},
        {"(-8)^(1/3)", true, 16, 5, "Evaluation error < -8 ^ 0.333333333333333 > at pos: 5"},
        {"7\\0.4", true, 16, 2, "Evaluation error < 7 \\ 0.4 > at pos: 2"},
        {"1E308*10", true, 16, 6, "Evaluation error < 1E+308 * 10 > at pos: 6"},
        {"1E308+1E308", true, 16, 6, "Evaluation error < 1E+308 + 1E+308 > at pos: 6"},
        {"10^400", true, 16, 3, "Evaluation error < 10 ^ 400 > at pos: 3"},
        {"3e9\\1", true, 16, 4, "Evaluation error < 3000000000 \\ 1 > at pos: 4"},
        {"sqr(-4)", true, 14, 4, "Evaluation error < sqr(-4) > at pos: 4"},
        {"SQR(-4)", true, 14, 4, "Evaluation error < SQR(-4) > at pos: 4"},
        {"(1<2)*sqr(-4)", true, 14, 10, "Evaluation error < sqr(-4) > at pos: 10"},
        {"(2<1)+sqr(-4)", true, 14, 10, "Evaluation error < sqr(-4) > at pos: 10"},
        {"ln(0)", true, 14, 3, "Evaluation error < ln(0) > at pos: 3"},
        {"log(-1)", true, 14, 4, "Evaluation error < log(-1) > at pos: 4"},
        {"exp(1000)", true, 14, 4, "Evaluation error < exp(1000) > at pos: 4"},
        {"sinh(1000)", true, 14, 5, "Evaluation error < sinh(1000) > at pos: 5"},
        {"csch(0)", true, 14, 5, "Evaluation error < csch(0) > at pos: 5"},
        {"csc(0)", true, 14, 4, "Evaluation error < csc(0) > at pos: 4"},
        {"acsc(0)", true, 14, 5, "Evaluation error < acsc(0) > at pos: 5"},
        {"asin(1.5)", true, 14, 5, "Evaluation error < asin(1.5) > at pos: 5"},
        {"acos(-1.5)", true, 14, 5, "Evaluation error < acos(-1.5) > at pos: 5"},
        {"atanh(1)", true, 14, 6, "Evaluation error < atanh(1) > at pos: 6"},
        {"atanh(-1)", true, 14, 6, "Evaluation error < atanh(-1) > at pos: 6"},
        {"acosh(0.5)", true, 14, 6, "Evaluation error < acosh(0.5) > at pos: 6"},
        {"fact(171)", true, 14, 5, "Evaluation error < fact(171) > at pos: 5"},
        {"171!", true, 14, 4, "Evaluation error < !(171) > at pos: 4"},
        {"fact(2.5)", true, 14, 5, "Evaluation error < fact(2.5) > at pos: 5"},
        {"fact(-1)", true, 14, 5, "Evaluation error < fact(-1) > at pos: 5"},
        {"dec(0)", true, 14, 4, "Evaluation error < dec(0) > at pos: 4"},
        {"dec(1E16)", true, 14, 4, "Evaluation error < dec(1E+16) > at pos: 4"},
        {"gamma(0)", true, 14, 6, "Evaluation error < gamma(0) > at pos: 6"},
        {"year(3000000)", true, 14, 5, "Evaluation error < year(3000000) > at pos: 5"},
        {"mod(7,0)", true, 15, 4, "Evaluation error < mod(7, 0) > at pos: 4"},
        {"mod(1.7976931348623157E308,3)", true, 15, 4, "Evaluation error < mod(1.79769313486232E+308, 3) > at pos: 4"},
        {"logn(8,1)", true, 15, 5, "Evaluation error < logn(8, 1) > at pos: 5"},
        {"comb(-1,2)", true, 15, 5, "Evaluation error < comb(-1, 2) > at pos: 5"},
        {"perm(2.5,1)", true, 15, 5, "Evaluation error < perm(2.5, 1) > at pos: 5"},
        {"round(1,0.5)", true, 15, 6, "Evaluation error < round(1, 0.5) > at pos: 6"},
        {"root(-4,2)", true, 15, 5, "Evaluation error < root(-4, 2) > at pos: 5"},
        {"root(9,0.5)", true, 15, 5, "Evaluation error < root(9, 0.5) > at pos: 5"},
        {"root(-4,-2)", true, 15, 5, "Evaluation error < root(-4, -2) > at pos: 5"},
        {"gcd(-4,6)", true, 17, 4, "Evaluation error < gcd(-4,6) > at pos: 4"},
        {"lcm(0,0)", true, 17, 4, "Evaluation error < lcm(0,0) > at pos: 4"},
        {"lcm(100000,100000)", true, 17, 4, "Evaluation error < lcm(100000,100000) > at pos: 4"},
        {"meang(-8,2)", true, 17, 6, "Evaluation error < meang(-8,2) > at pos: 6"},
        {"sum(1E308,1E308)", true, 17, 4, "Evaluation error < sum(1E+308,1E+308) > at pos: 4"},
        {"mean(1E308,1E308)", true, 17, 5, "Evaluation error < mean(1E+308,1E+308) > at pos: 5"},
        {"clip(2,3,1)", true, 17, 5, "Evaluation error < clip(2,3,1) > at pos: 5"},
        {"dateserial(40000,1,1)", true, 17, 11, "Evaluation error < dateserial(40000,1,1) > at pos: 11"},
        {"wrect(1,2,3)", true, 17, 6, "Evaluation error < wrect(1,2,3) > at pos: 6"},
        {"wring(1,2,3,4)", true, 17, 6, "Evaluation error < wring(1,2,3,4) > at pos: 6"},
        {"wtri(1,2)", true, 13, 9, "Function < 103 > missing?"},
        {"1+wparab(1,2)*2", true, 13, 15, "Function < 107 > missing?"},
    };
    for (const auto& c : cases)
        ExpectFailure(c);
}

TEST(GridMathFailures, LimitsOfTheTables) {
    const std::string sum198 = "1" + Repeat("+1", 198);
    GridMath m;
    ASSERT_TRUE(m.StoreExpression(sum198));
    EXPECT_EQ(m.TokenCount(), 198);
    EXPECT_EQ(m.Eval(), 199);

    std::string vars100;
    for (int i = 1; i <= 100; ++i)
        vars100 += (i > 1 ? "+v" : "v") + std::to_string(i);
    ASSERT_TRUE(m.StoreExpression(vars100 + "+V100+1"));
    EXPECT_EQ(m.Eval(), 1);

    std::string args20 = "max(0";
    for (int i = 1; i < 20; ++i)
        args20 += "," + std::to_string(i);
    ASSERT_TRUE(m.StoreExpression(args20 + ")"));
    EXPECT_EQ(m.Eval(), 19);

    const std::string nested20 = Repeat("mod(", 20) + "1" + Repeat(",7)", 20);
    ASSERT_TRUE(m.StoreExpression(nested20));
    EXPECT_EQ(m.Eval(), 1);

    const std::vector<FailureCase> cases = {
        {sum198 + "+1", false, 20, 1, "Too many operations"},
        {vars100 + "+w", false, 1, static_cast<int>(vars100.size()) + 2, "too many variables"},
        {args20 + ",20)", false, 9, 4, "Too many arguments at pos: 4"},
        {Repeat("mod(", 21) + "1" + Repeat(",7)", 21), false, 9, 84, "Too many arguments at pos: 84"},
    };
    for (const auto& c : cases)
        ExpectFailure(c);
}

TEST(GridMathFailures, SwitchedOffReadingsMakeSyntaxErrors) {
    GridMath m;
    m.SetOpUnitConv(false);
    EXPECT_FALSE(m.StoreExpression("5kg"));
    EXPECT_EQ(m.ErrorDescription(), "Syntax error: 5kg");
    EXPECT_TRUE(m.StoreExpression("12d30m"));
    m.SetOpDMSConv(false);
    EXPECT_FALSE(m.StoreExpression("12d30m"));
    EXPECT_EQ(m.ErrorID(), 12);
    EXPECT_EQ(m.ErrorDescription(), "Syntax error: 12d30m");
    EXPECT_TRUE(m.StoreExpression("d1m")); // no longer a malformed angle: a variable
}

TEST(GridMathObject, LifecycleAndState) {
    GridMath m;
    EXPECT_EQ(m.Eval(), 0);
    EXPECT_EQ(m.ErrorID(), 0);

    EXPECT_TRUE(m.StoreExpression("  1+2  "));
    EXPECT_EQ(m.Expression(), "1+2");
    EXPECT_EQ(m.Eval(), 3);
    EXPECT_EQ(m.ErrorPos(), 3);

    EXPECT_FALSE(m.StoreExpression("1/"));
    EXPECT_EQ(m.Eval(), 0);
    EXPECT_EQ(m.ErrorID(), 8);

    // A new expression forgets the old one, its variables and its failure.
    EXPECT_TRUE(m.StoreExpression("x*2+1"));
    EXPECT_EQ(m.ErrorID(), 0);
    EXPECT_EQ(m.ErrorDescription(), "");
    EXPECT_EQ(m.Eval(), 1);

    // The same table evaluates to the same value again, after a failure too.
    EXPECT_TRUE(m.StoreExpression("max(1,2+3,4)*(2<3)"));
    EXPECT_EQ(m.Eval(), 5);
    EXPECT_EQ(m.Eval(), 5);
    EXPECT_TRUE(m.StoreExpression("1/(x-0)"));
    EXPECT_EQ(m.Eval(), 0);
    EXPECT_EQ(m.ErrorID(), 16);
    EXPECT_EQ(m.Eval(), 0);
    EXPECT_EQ(m.ErrorID(), 16);
}

// An evaluation leaves nothing behind for the next: value and failure are the first evaluation's every
// time. "rnd(0)+" adds nothing to the value but makes every evaluation walk the table again.
TEST(GridMathObject, EvaluatingAgainAnswersAsTheFirstTime) {
    const std::vector<std::string> expressions = {
        "max(1,2+3,4)*(2<3)", "(1<2<3)*7-(3>4)*2", "sum(1,2,3,4,5)/mean(2,4)", "2^3^2-(4-1)*2",
        "1/(x-0)",            "sqr(-1)+2",         "fact(3)*comb(5,2)",        "(x<1)*10+(x>=1)*20",
        "sin(1)^2+cos(1)^2",  "min(7,x,3)-x",      "0<1<(1<2<3)",              "stdev(0,1=v>5,3,9)",
    };
    for (const std::string& plain : expressions) {
        for (const std::string& e : {plain, "rnd(0)+(" + plain + ")"}) {
            SCOPED_TRACE(e);
            GridMath m;
            ASSERT_TRUE(m.StoreExpression(e));
            EXPECT_EQ(m.ErrorID(), 0) << "a failure is told by the evaluation, not the parse";
            const double first = m.Eval();
            const int32_t id = m.ErrorID();
            for (int i = 2; i <= 4; ++i) {
                EXPECT_EQ(m.Eval(), first) << "evaluation " << i;
                EXPECT_EQ(m.ErrorID(), id) << "evaluation " << i;
            }
        }
    }
}

// The unit in force when an expression is evaluated counts, not the one it was parsed under.
TEST(GridMathObject, AChangedAngleUnitCountsAtTheNextEvaluation) {
    GridMath m;
    ASSERT_TRUE(m.StoreExpression("sin(30)"));
    EXPECT_NEAR(m.Eval(), std::sin(30.0), 1e-12);
    m.SetAngleUnit("DEG");
    EXPECT_NEAR(m.Eval(), 0.5, 1e-12);
    m.SetAngleUnit("RAD");
    EXPECT_NEAR(m.Eval(), std::sin(30.0), 1e-12);
}

TEST(GridMathObject, AngleUnitScalesTrigonometry) {
    GridMath m;
    EXPECT_EQ(m.AngleUnit(), "RAD");
    m.SetAngleUnit("deg");
    EXPECT_EQ(m.AngleUnit(), "DEG");
    const std::vector<std::pair<std::string, double>> degrees = {
        {"sin(30)", 0.5},     {"cos(60)", 0.5},
        {"tan(45)", 1},       {"asin(1)", 90},
        {"atan(1)", 45},      {"acos(0)", 90},
        {"acot(0)", 90},      {"deg(180)", 180},
        {"rad(1)", 180 / kP}, {"sin(12d30m)", std::sin(12.5 * kP / 180)},
    };
    for (const auto& [e, v] : degrees) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(m.StoreExpression(e));
        EXPECT_NEAR(m.Eval(), v, 1e-12);
    }
    m.SetAngleUnit("Grad");
    ASSERT_TRUE(m.StoreExpression("cos(200)"));
    EXPECT_NEAR(m.Eval(), -1, 1e-14);
    m.SetAngleUnit("turns"); // unknown units are ignored
    EXPECT_EQ(m.AngleUnit(), "GRAD");
}

TEST(GridMathObject, TableDumpShowsEntriesAndPlan) {
    struct Row {
        std::string name;
        int32_t operands;
        int32_t priority;
        int32_t position;
        int32_t guard;
    };
    struct DumpCase {
        std::string expression;
        std::vector<Row> rows;
    };
    const std::vector<DumpCase> cases = {
        {"5", {{"+", 2, 1, 1, 0}}},
        {"-5", {{"-", 2, 2, 1, 0}}},
        {"1<x<3", {{"<", 2, 1, 2, 0}, {"*", 2, -7, 4, 0}, {"<", 2, 1, 4, 0}}},
        {"mod(7,3)", {{"mod", 2, 10, 4, 0}}},
        {"max(1,2,3)", {{"max", 3, 10, 4, 0}, {"@Right", 2, 10, 4, 0}}},
        {"(2<1)*sqr(-4)",
         {{"<", 2, 111, 3, 0}, {"*", 2, 3, 6, 0}, {"sqr", 1, 10, 10, 1}, {"-", 2, 12, 11, 1}}},
        {"|x|", {{"abs", 1, 10, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        GridMath m;
        ASSERT_TRUE(m.StoreExpression(c.expression));
        DumpGrid grid;
        ASSERT_TRUE(m.DumpExpressionTable(grid));
        ASSERT_EQ(grid.size(), c.rows.size() + 1);
        EXPECT_EQ(std::get<std::string>(grid[0][1]), "Fun");
        EXPECT_EQ(std::get<std::string>(grid[0][15]), "Cond");
        EXPECT_TRUE(std::holds_alternative<std::monostate>(grid[1][0]));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const auto& row = grid[i + 1];
            EXPECT_EQ(std::get<std::string>(row[1]), c.rows[i].name) << "row " << i + 1;
            EXPECT_EQ(std::get<int32_t>(row[2]), c.rows[i].operands) << "row " << i + 1;
            EXPECT_EQ(std::get<int32_t>(row[12]), c.rows[i].priority) << "row " << i + 1;
            EXPECT_EQ(std::get<int32_t>(row[13]), c.rows[i].position) << "row " << i + 1;
            EXPECT_EQ(std::get<int32_t>(row[15]), c.rows[i].guard) << "row " << i + 1;
        }
    }

    // X and x are one variable, named as written at each place.
    GridMath m;
    ASSERT_TRUE(m.StoreExpression("X+x"));
    DumpGrid grid;
    ASSERT_TRUE(m.DumpExpressionTable(grid));
    EXPECT_EQ(std::get<int32_t>(grid[1][3]), 1);
    EXPECT_EQ(std::get<std::string>(grid[1][4]), "X");
    EXPECT_EQ(std::get<int32_t>(grid[1][6]), 1);
    EXPECT_EQ(std::get<std::string>(grid[1][7]), "x");

    // After a failed parse there is nothing to dump.
    ASSERT_FALSE(m.StoreExpression("2+"));
    EXPECT_FALSE(m.DumpExpressionTable(grid));
    EXPECT_EQ(grid.size(), 1u);
}

TEST(GridMathRoutines, ScanningAndAngleReading) {
    struct Dms {
        std::string text;
        bool found;
        double degrees;
        int failure;
    };
    const std::vector<Dms> angles = {
        {"12d30m", true, 12.5, 0},
        {"12d30m36s", true, 12.51, 0},
        {" 12d30m ", true, 12.5, 0},
        {"12d60m", true, 13, 0},
        {"12d30m60s", true, 12.5 + 1.0 / 60, 0},
        {"12d61m", true, 0, 21},
        {"12d30m61s", true, 0, 21},
        {"12d", true, 0, 21},
        {"12d30m36", true, 0, 21},
        {"12d30m36sx", true, 0, 21},
        {"12D30M", false, 0, 22},
        {"x1", false, 0, 22},
        {"mass", false, 0, 22},
        {"dist", false, 0, 22},
        {"ad", false, 0, 22},
        {"d1m2", false, 0, 22},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(a.text);
        const DmsReading r = ParseDMS(a.text);
        EXPECT_EQ(r.found, a.found);
        EXPECT_EQ(r.failure, a.failure);
        if (a.found && a.failure == 0) {
            EXPECT_NEAR(r.degrees, a.degrees, 1e-13);
        }
    }

    for (const auto& [text, yes] : std::vector<std::pair<std::string, bool>>{{"12.5", true},
                                                                             {".5", true},
                                                                             {"1e5", true},
                                                                             {"5.", true},
                                                                             {"-3", true},
                                                                             {"1e-400", true},
                                                                             {"1,5", false},
                                                                             {"1.2.3", false},
                                                                             {"1d5", false},
                                                                             {"", false},
                                                                             {".", false},
                                                                             {"1e", false},
                                                                             {"1e400", false},
                                                                             {"0x10", false},
                                                                             {"inf", false}}) {
        EXPECT_EQ(IsPlainNumber(text), yes) << text;
    }
    EXPECT_EQ(PlainNumberValue(".5"), 0.5);

    for (const auto& [in, out, sign] : std::vector<std::tuple<std::string, std::string, int>>{
             {"-12", "12", -1}, {"+x", "x", 1}, {"12", "12", 1}, {"--2", "-2", -1}}) {
        std::string t = in;
        EXPECT_EQ(SplitSign(t), sign) << in;
        EXPECT_EQ(t, out) << in;
    }

    for (const auto& [text, n] : std::vector<std::pair<std::string, int>>{
             {"(1,2,3)+4", 3}, {"(max(1,2),3)", 2}, {"(1,2", 1}, {"(a)", 1}, {"()", 1}, {"[1,2]", 1}}) {
        EXPECT_EQ(CountArguments(text), n) << text;
    }
    EXPECT_EQ(CountBars("|x|+|y|"), 4);
}

TEST(GridMathRoutines, NamesAndMessages) {
    for (const auto& [name, code] : std::vector<std::pair<std::string, int>>{{"SIN", 11},
                                                                             {"=>", 37},
                                                                             {"@Right", -2},
                                                                             {"foo", -1},
                                                                             {"Psi", 49},
                                                                             {"digamma", 49},
                                                                             {"mcd", 311},
                                                                             {"LCM", 312},
                                                                             {"!", 30},
                                                                             {"fact", 30},
                                                                             {"atan", 8},
                                                                             {"K0", 91},
                                                                             {"TimeSerial", 221}}) {
        EXPECT_EQ(FunctionCode(name), code) << name;
    }
    EXPECT_TRUE(IsInList("SIN", kOneArgumentFunctions));
    EXPECT_FALSE(IsInList("in", kOneArgumentFunctions));
    EXPECT_FALSE(IsInList("logn", kOneArgumentFunctions));
    EXPECT_TRUE(IsInList("gcd", kListFunctions));

    const std::vector<std::pair<std::string, std::string>> messages = {
        {BuildMessage(5, {12}), "Syntax error at pos: 12"},
        {BuildMessage(6, {"name", 3}), "Function < name > unknown at pos: 3"},
        {BuildMessage(14, {"name"}), "Evaluation error < name($) > at pos: $"},
        {BuildMessage(15, {"f", 1.5, -2.0, 7}), "Evaluation error < f(1.5, -2) > at pos: 7"},
        {BuildMessage(3), ""},
        {BuildMessage(16, {"a$", "b"}), "Evaluation error < ab $ $ > at pos: $"},
        {NumberForMessage(0.1), "0.1"},
        {NumberForMessage(1e20), "1E+20"},
        {NumberForMessage(-1.5e-7), "-1.5E-07"},
    };
    for (const auto& [got, want] : messages)
        EXPECT_EQ(got, want);
}

TEST(GridMathRoutines, SingleValueLists) {
    // The parser asks for two list arguments at least; the routines still have their rules for one value.
    const double four[] = {4};
    const double minusEight[] = {-8};
    const double minusHalf[] = {-2.5};
    EXPECT_THROW(ListVar(four), reader::gridmath::special::MathError);
    EXPECT_EQ(ListVarP(four), 0);
    EXPECT_EQ(ListGeoMean(minusEight), -8);
    EXPECT_EQ(GcdList(minusHalf), -2.5);
    EXPECT_EQ(IntegerArgument(2.00000000000001), 2);
    EXPECT_THROW(IntegerArgument(2.0000000000002), reader::gridmath::special::MathError);
}

TEST(GridMathValues, SpecialFunctionNamesReachTheirRoutines) {
    namespace sf = reader::gridmath::special;
    // Arguments are chosen so that a swapped pair or a wrong routine gives a different value.
    const std::vector<ValueCase> cases = {
        {"erf(0.3)", sf::SpecErf(0.3), 0},
        {"gamma(4.5)", sf::SpecGamma(4.5), 0},
        {"gammaln(7.5)", sf::SpecGammaLn(7.5), 0},
        {"digamma(2.5)", sf::SpecDigamma(2.5), 0},
        {"psi(2.5)", sf::SpecDigamma(2.5), 0},
        {"zeta(3)", sf::SpecZeta(3), 0},
        {"ei(1.5)", sf::SpecEi(1.5), 0},
        {"si(-2)", sf::SpecSi(-2), 0},
        {"ci(2)", sf::SpecCi(2), 0},
        {"fresnels(0.7)", sf::SpecFresnelS(0.7), 0},
        {"fresnelc(0.7)", sf::SpecFresnelC(0.7), 0},
        {"airya(0.4)", sf::SpecAiryA(0.4), 0},
        {"airyb(0.4)", sf::SpecAiryB(0.4), 0},
        {"beta(2,3.5)", sf::SpecBeta(2, 3.5), 0},
        {"gammai(2,0.5)", sf::SpecGammaI(2, 0.5), 0},
        {"ein(0.5,2)", sf::SpecEin(0.5, 2), 0},
        {"besselj(2.5,2)", sf::SpecBesselJ(2.5, 2), 0},
        {"bessely(2.5,2)", sf::SpecBesselY(2.5, 2), 0},
        {"besseli(2.5,2)", sf::SpecBesselI(2.5, 2), 0},
        {"besselk(2.5,2)", sf::SpecBesselK(2.5, 2), 0},
        {"j0(2.5)", sf::SpecBesselJ(2.5, 0), 0},
        {"y0(2.5)", sf::SpecBesselY(2.5, 0), 0},
        {"i0(2.5)", sf::SpecBesselI(2.5, 0), 0},
        {"k0(2.5)", sf::SpecBesselK(2.5, 0), 0},
        {"polyle(0.3,3)", sf::SpecPolyLe(0.3, 3), 0},
        {"polyla(0.3,3)", sf::SpecPolyLa(0.3, 3), 0},
        {"polyhe(0.3,3)", sf::SpecPolyHe(0.3, 3), 0},
        {"polych(0.3,3)", sf::SpecPolyCh(0.3, 3), 0},
        {"elli1(0.5,1.2)", sf::SpecElli1(0.5, 1.2), 0},
        {"elli2(0.5,1.2)", sf::SpecElli2(0.5, 1.2), 0},
        {"dpoisson(3,1.5)", sf::PoissonDensity(3, 1.5), 0},
        {"cpoisson(3,1.5)", sf::PoissonCumulative(3, 1.5), 0},
        {"dnorm(1,0.5,2)", sf::NormDensity(1, 0.5, 2), 0},
        {"cnorm(1,0.5,2)", sf::NormCumulative(1, 0.5, 2), 0},
        {"dbinom(1,4,0.3)", sf::BinomDensity(1, 4, 0.3), 0},
        {"cbinom(2,4,0.3)", sf::BinomCumulative(2, 4, 0.3), 0},
        {"betai(0.3,2,3)", sf::SpecBetaI(0.3, 2, 3), 0},
        {"hypgeom(0.5,1.5,2.5,0.25)", sf::SpecHypGeom(0.5, 1.5, 2.5, 0.25), 0},
    };
    for (const auto& c : cases)
        ExpectValue(c);

    GridMath m;
    m.SetAngleUnit("DEG");
    ASSERT_TRUE(m.StoreExpression("elli1(0.5,30)"));
    EXPECT_DOUBLE_EQ(m.Eval(), sf::SpecElli1(0.5, 30 * kP / 180));
}

// The walk reads guards' results and writes results into operands: a second Eval must start from the table
// as parsing left it.
TEST(GridMathObject, EvaluatingTwiceGivesOneAnswer) {
    const std::vector<ValueCase> cases = {
        {"0<1<(1<2<3)", 1, 0},
        {"stdev(0,1=v>5,3,9)", 0.75, 0},
        {"stdevp(0,111222 111=v>45,3,9)", 0.5625, 0},
        {"Wx*s2<1<(2<NOWx*s2<1<3)", 0, 0},
        {"(x<1)*(2<3)*5", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("expression: " + c.expression);
        GridMath m;
        ASSERT_TRUE(m.StoreExpression(c.expression)) << m.ErrorDescription();
        DumpGrid parsed;
        m.DumpExpressionTable(parsed);
        EXPECT_DOUBLE_EQ(m.Eval(), c.expected);
        EXPECT_DOUBLE_EQ(m.Eval(), c.expected);
        DumpGrid after;
        m.DumpExpressionTable(after);
        EXPECT_EQ(after, parsed);
    }
}

// Orders, counts and terms far beyond what a form needs end at once: with the value where one is known,
// with the evaluator's own message where none can be computed.
TEST(GridMathValues, HugeArgumentsEndAtOnce) {
    const std::vector<ValueCase> values = {
        {"besselj(1,2147483647)", 0, 0},
        {"besselj(1,-2147483648)", 0, 0},
        {"besselj(3,200)", 0, 0}, // J is far below 1e-200 there; Y of that order would overflow
        {"besseli(3,5e7)", 0, 0},
        {"airya(1e10)", 0, 0}, // far below the smallest double, where airyb overflows
        {"cpoisson(1e8,5e7)", 1, 0},
        {"cbinom(1e8,1e8,0.5)", 1, 0},
        {"dbinom(1e9,2147483647,0.5)", 0, 0}, // far below the smallest double
        {"hypgeom(1,-2e9,1,1E-300)", 1, 0}, // the terms vanish long before the last
        // The largest degree the recurrence still runs, then the ends and the cosine form beyond it.
        {"polyle(0,1000000)", 0.0007978843613317501, 1e-15},
        {"polyle(1,2e9)", 1, 0},
        {"polyle(-1,2147483647)", -1, 0},
        {"polych(0.5,1000000)", -0.5, 1e-9},
        {"polych(0.5,1000001)", 0.5, 1e-9},
        {"polych(0,2000000002)", -1, 1e-9},
        {"polych(-1,2147483647)", -1, 1e-9},
        {"comb(2147483647,1)", 2147483647, 0},
    };
    for (const auto& c : values)
        ExpectValue(c);
    const std::vector<FailureCase> failures = {
        {"bessely(3,5e7)", true, 15, 8, "Evaluation error < bessely(3, 50000000) > at pos: 8"},
        {"bessely(3,1e8)", true, 15, 8, "Evaluation error < bessely(3, 100000000) > at pos: 8"},
        {"bessely(22,52904904)", true, 15, 8, "Evaluation error < bessely(22, 52904904) > at pos: 8"},
        {"besselk(3,-2147483648)", true, 15, 8, "Evaluation error < besselk(3, -2147483648) > at pos: 8"},
        {"bessely(1e7,2e6)", true, 15, 8, "Evaluation error < bessely(10000000, 2000000) > at pos: 8"},
        {"besselj(1e9,5e8)", true, 15, 8, "Evaluation error < besselj(1000000000, 500000000) > at pos: 8"},
        {"airyb(1e10)", true, 14, 6, "Evaluation error < airyb(10000000000) > at pos: 6"},
        {"hypgeom(-7e55,1,1,0.5)", true, 17, 8, "Evaluation error < hypgeom(-7E+55,1,1,0.5) > at pos: 8"},
        {"hypgeom(1,2e9,1,0.5)", true, 17, 8, "Evaluation error < hypgeom(1,2000000000,1,0.5) > at pos: 8"},
        {"hypgeom(1,1,-2e9,0.9)", true, 17, 8, "Evaluation error < hypgeom(1,1,-2000000000,0.9) > at pos: 8"},
        {"cbinom(1e8,5e7,0.5)", true, 17, 7, "Evaluation error < cbinom(100000000,50000000,0.5) > at pos: 7"},
        {"polyle(0.5,2e9)", true, 15, 7, "Evaluation error < polyle(0.5, 2000000000) > at pos: 7"},
        {"polyle(1.000001,1000001)", true, 15, 7, "Evaluation error < polyle(1.000001, 1000001) > at pos: 7"},
        {"polyhe(0,2147483647)", true, 15, 7, "Evaluation error < polyhe(0, 2147483647) > at pos: 7"},
        {"polyla(0.21,2147483647)", true, 15, 7, "Evaluation error < polyla(0.21, 2147483647) > at pos: 7"},
        {"polych(1.5,2e9)", true, 15, 7, "Evaluation error < polych(1.5, 2000000000) > at pos: 7"},
        {"polych(-1.000001,2147483647)", true, 15, 7,
         "Evaluation error < polych(-1.000001, 2147483647) > at pos: 7"},
        {"comb(2147483647,1073741823)", true, 15, 5,
         "Evaluation error < comb(2147483647, 1073741823) > at pos: 5"},
        {"perm(2147483647,2147483647)", true, 15, 5,
         "Evaluation error < perm(2147483647, 2147483647) > at pos: 5"},
        {"fact(2147483647)", true, 14, 5, "Evaluation error < fact(2147483647) > at pos: 5"},
    };
    for (const auto& c : failures)
        ExpectFailure(c);
}
