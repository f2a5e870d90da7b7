// zendrel: the calculator's exact answers for JavaScript.

/** An operand: a string (converted to code page 936 as the window converts typed text), or
 * the code page 936 bytes of one, taken as they are. */
export type Operand = string | Uint8Array;

export type Operator = '+' | '-' | '*' | '/';

export interface Answer {
  /** The result text exactly as the window's result box shows it, e.g. "0.2967", "1e+020",
   * "1.#INF", "-1.#IND". */
  text: string;
  /** The result's IEEE 754 bits as 16 lowercase hex digits, as `zendrel-calc --bits` writes
   * them. */
  bits: string;
}

/** x op y, read, computed and written as the window does it. Both operands are strings or
 * both are bytes. Throws a RangeError for any other operator. */
export function calculate(x: Operand, op: Operator, y: Operand): Answer;

/** The double that the window reads from an operand text. */
export function textToNumber(text: Operand): number;

/** The text the result box shows for a double, given as a number or as a bigint holding its
 * 64 bits (which keeps a NaN's sign and payload: 0xfff8000000000000n is "-1.#IND"). */
export function numberToText(value: number | bigint): string;
