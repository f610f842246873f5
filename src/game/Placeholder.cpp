// game subsystem: sources land here.
namespace Kite {}
