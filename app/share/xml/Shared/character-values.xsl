<?xml version="1.0" encoding="UTF-8"?>
<!-- Totals of a character or monster document, shared by the sheets and the stat blocks.
     Each template is called with the creature (character, monster or animal) as context. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<!-- The value of a named modifier, 0 when absent or not a number. -->
	<xsl:template name="modifier">
		<xsl:param name="modifiers"/>
		<xsl:param name="name"/>
		<xsl:variable name="value" select="$modifiers/modifier[@name = $name]/@value"/>
		<xsl:choose>
			<xsl:when test="string(number($value)) != 'NaN'"><xsl:value-of select="number($value)"/></xsl:when>
			<xsl:otherwise>0</xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<xsl:template name="sign">
		<xsl:param name="value"/>
		<xsl:if test="number($value) &gt;= 0">+</xsl:if>
		<xsl:value-of select="number($value)"/>
	</xsl:template>

	<!-- Armour class: which is "total", "touch" or "flat", or "all" for the stat block's
	     "15, touch 11, flat-footed 14". Touch and flat-footed are the program's own numbers. -->
	<xsl:template name="armor-class">
		<xsl:param name="which" select="'total'"/>
		<xsl:variable name="ac" select="armor-class"/>
		<xsl:variable name="total" select="sum($ac/modifiers/modifier[@name = 'base' or @name = 'natural' or @name = 'ability' or @name = 'armor' or @name = 'shield' or @name = 'size' or @name = 'misc']/@value)"/>
		<xsl:choose>
			<xsl:when test="$which = 'touch'"><xsl:value-of select="$ac/touch"/></xsl:when>
			<xsl:when test="$which = 'flat'"><xsl:value-of select="$ac/flat-footed"/></xsl:when>
			<xsl:when test="$which = 'all'">
				<xsl:value-of select="$total"/>
				<xsl:text>, touch </xsl:text>
				<xsl:value-of select="$ac/touch"/>
				<xsl:text>, flat-footed </xsl:text>
				<xsl:value-of select="$ac/flat-footed"/>
			</xsl:when>
			<xsl:otherwise><xsl:value-of select="$total"/></xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<xsl:template name="save-total">
		<xsl:param name="save"/>
		<xsl:variable name="m" select="$save/modifiers"/>
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="sum($m/modifier[@name = 'base' or @name = 'ability' or @name = 'magic' or @name = 'misc']/@value)"/>
		</xsl:call-template>
	</xsl:template>

	<xsl:template name="initiative-total">
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="sum(initiative/modifiers/modifier[@name = 'ability' or @name = 'misc']/@value)"/>
		</xsl:call-template>
	</xsl:template>

	<xsl:template name="skill-total">
		<xsl:param name="skill" select="."/>
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="floor(sum($skill/modifiers/modifier[@name = 'rank' or @name = 'ability' or @name = 'misc']/@value))"/>
		</xsl:call-template>
	</xsl:template>

	<!-- "Human Fighter 5" style line: race and the class summary. -->
	<xsl:template name="race-and-classes">
		<xsl:value-of select="race"/>
		<xsl:if test="string(classes/string) != ''">
			<xsl:text> </xsl:text>
			<xsl:value-of select="classes/string"/>
		</xsl:if>
	</xsl:template>

	<!-- The first land speed, else the first speed, in feet. -->
	<xsl:template name="speed">
		<xsl:for-each select="speeds/speed">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:if test="position() &gt; 1"><xsl:value-of select="name"/><xsl:text> </xsl:text></xsl:if>
			<xsl:value-of select="value"/>
			<xsl:text> ft.</xsl:text>
		</xsl:for-each>
	</xsl:template>

</xsl:stylesheet>
