// zendrel: the calculator's exact answers for JavaScript, computed by its WebAssembly core.
// Operands are strings (converted to code page 936 as the window converts typed text) or
// Uint8Arrays of code page 936 bytes taken as they are.
import { createRequire } from 'node:module';

const createModule = createRequire(import.meta.url)('./lib/zendrel-library.js');
const wasm = await createModule();

const OPERATORS = ['+', '-', '*', '/'];

// Copies an operand into the module's memory; gives its address, length in units and form.
function withOperand(operand, use) {
  let units;
  let utf16;
  if (typeof operand === 'string') {
    units = new Uint16Array(operand.length);
    for (let i = 0; i < operand.length; i++) units[i] = operand.charCodeAt(i);
    utf16 = 1;
  } else if (operand instanceof Uint8Array) {
    units = operand;
    utf16 = 0;
  } else {
    throw new TypeError('an operand is a string or a Uint8Array of code page 936 bytes');
  }
  const address = wasm._malloc(Math.max(units.byteLength, 1));
  try {
    wasm.HEAPU8.set(new Uint8Array(units.buffer, units.byteOffset, units.byteLength), address);
    return use(address, units.length, utf16);
  } finally {
    wasm._free(address);
  }
}

function textAt(address) {
  let end = address;
  while (wasm.HEAPU8[end] !== 0) end++;
  return String.fromCharCode(...wasm.HEAPU8.subarray(address, end));
}

export function calculate(x, op, y) {
  const index = OPERATORS.indexOf(op);
  if (index < 0) {
    throw new RangeError(`bad operator ${JSON.stringify(op)} (expected one of + - * /)`);
  }
  const line = withOperand(x, (xAddress, xUnits, xUtf16) =>
    withOperand(y, (yAddress, yUnits, yUtf16) => {
      if (xUtf16 !== yUtf16) throw new TypeError('both operands are strings, or both are bytes');
      return textAt(wasm._zendrel_calculate(index, xAddress, xUnits, yAddress, yUnits, xUtf16));
    }));
  const [text, bits] = line.split('\t');
  return { text, bits };
}

export function textToNumber(text) {
  return withOperand(text, (address, units, utf16) =>
    wasm._zendrel_text_to_number(address, units, utf16));
}

export function numberToText(value) {
  let bits;
  if (typeof value === 'bigint') {
    bits = BigInt.asUintN(64, value);
  } else if (typeof value === 'number') {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, value);
    bits = view.getBigUint64(0);
  } else {
    throw new TypeError('a number, or a bigint holding the bits of a double');
  }
  return textAt(wasm._zendrel_number_to_text(Number(bits >> 32n), Number(bits & 0xffffffffn)));
}
