import Addon from './InputGroupAddon.svelte';
import Button from './InputGroupButton.svelte';
import Input from './InputGroupInput.svelte';
import Root from './InputGroupRoot.svelte';
import Text from './InputGroupText.svelte';
import Textarea from './InputGroupTextarea.svelte';

export {
  inputGroupAddonVariants,
  inputGroupButtonVariants,
  type InputGroupAddonAlign,
  type InputGroupButtonSize,
} from './variants';
export { Addon, Button, Input, Root, Text, Textarea };
export { Root as InputGroup };
